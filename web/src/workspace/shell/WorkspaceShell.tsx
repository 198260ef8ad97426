// The workspace shell: header, mode tabs, the grid of navigator, main view and folio,
// the status bar and the failure banner with "Retry".
import { useCallback, useMemo, useState, type CSSProperties } from "react";
import { ProjectIdentityDialog } from "../../library";
import { useProjectStore, type ProjectGraph, type Scene } from "../../project";
import { kWorldSaveFailedPrefix, useWorldRecordStore } from "../../world";
import { ActiveSceneFolio } from "../folio";
import { ProjectNavigator } from "../navigator";
import { useWorkspaceStore } from "../openBook";
import { ProjectStatusBar } from "../statusBar";
import { setFocusMode, useFocusStore, wantsParagraphFocus, wickglassClassNames, wickglassStyle } from "../focus";
import { readBookTheme, useEditorHandwritingFont } from "../imports";
import { MediaOverlays } from "../images";
import { WritingSessionRituals } from "../session";
import { FailureBanner } from "./FailureBanner";
import { gridLayout } from "./gridColumns";
import { MainView } from "./MainView";
import { ModeTabs } from "./ModeTabs";
import { ShellHeader } from "./ShellHeader";
import { SidePanel } from "./SidePanel";
import { retrySaving, saveNow, setWorkspaceMode, toggleBookmark, togglePanel } from "./workspaceActions";
import "./shell.css";

const exitFocus = () => setFocusMode(false);
const toggleNavigator = () => togglePanel("navigatorCollapsed");
const toggleFolio = () => togglePanel("folioCollapsed");

type Props = {
  graph: ProjectGraph;
  scene: Scene;
  onNew(): void;
  onOpen(): void;
  onEnterStudy(): void;
  onClose(): void;
};

/** The book's ageing level as the shell draws it: the manual level, else none until the Study's rule exists. */
function ageingLevel(graph: ProjectGraph): number {
  const ageing = graph.manifest.identity.ageing;
  return ageing.mode === "manual" ? ageing.manualLevel : 0;
}

export function WorkspaceShell({ graph, scene, onNew, onOpen, onEnterStudy, onClose }: Props) {
  const error = useProjectStore((state) => state.error);
  // A failed world save shows in the banner too, so that a close or an opening that stops says why.
  const worldError = useWorldRecordStore((state) => (state.error?.startsWith(kWorldSaveFailedPrefix) ? state.error : null));
  const banner = error ?? worldError;
  const updateContent = useProjectStore((state) => state.updateContent);
  const focusMode = useFocusStore((state) => state.wickglassActive);
  const [identityOpen, setIdentityOpen] = useState(false);
  const [selectionText, setSelectionText] = useState("");
  const preferences = useFocusStore((state) => state.preferences);
  const handwritingFont = useEditorHandwritingFont(graph);
  const spreadIndex = useWorkspaceStore((state) => state.spreadIndex);
  const spreadCount = useWorkspaceStore((state) => state.paginationDiagnostics.spreadCount);

  // Kept across renders, so that the memoised header and side panels pass a key press by.
  const openIdentity = useCallback(() => setIdentityOpen(true), []);
  const navigator = useMemo(() => <ProjectNavigator />, []);
  const folio = useMemo(() => <ActiveSceneFolio sceneId={scene.id} />, [scene.id]);

  const { session } = graph;
  const layout = gridLayout(session);
  const bookmarked = session.bookmarkedSceneIds.includes(scene.id);
  const highContrast = readBookTheme(graph.bookSettings).highContrast;
  const classes = ["app-shell", `project-age-${ageingLevel(graph)}`, ...wickglassClassNames(focusMode, preferences, highContrast)];

  return (
    <main className={classes.join(" ")} style={wickglassStyle(preferences)}>
      <ShellHeader
        projectTitle={graph.manifest.metadata.title}
        focusMode={focusMode}
        onNew={onNew}
        onOpen={onOpen}
        onSave={saveNow}
        onEnterStudy={onEnterStudy}
        onIdentity={openIdentity}
        onExitFocus={exitFocus}
        onClose={onClose}
        onToggleNavigator={toggleNavigator}
        onToggleFolio={toggleFolio}
      />
      {identityOpen && <ProjectIdentityDialog onClose={() => setIdentityOpen(false)} />}
      <div className="stage1-grid" style={{ gridTemplateColumns: layout.columns } as CSSProperties}>
        <SidePanel
          className="navigator-panel"
          collapsed={layout.navigatorCollapsed}
          widthKey="navigatorWidth"
          width={session.navigatorWidth}
          min={180}
          max={420}
          label="Navigator width"
        >
          {navigator}
        </SidePanel>
        <section className="workspace-section">
          <div className="workspace-tabs-row">
            <ModeTabs mode={session.workspaceMode} onMode={setWorkspaceMode} />
            <span className="active-scene-title" title={scene.title}>
              {scene.title}
            </span>
            <button type="button" aria-pressed={bookmarked} onClick={() => toggleBookmark(scene.id)}>
              {bookmarked ? "★ Bookmarked" : "☆ Bookmark"}
            </button>
          </div>
          <MainView
            graph={graph}
            scene={scene}
            paragraphFocus={wantsParagraphFocus(focusMode, preferences)}
            handwritingFont={handwritingFont}
            selectionText={selectionText}
            onContent={updateContent}
            onSelectionText={setSelectionText}
            onMode={setWorkspaceMode}
          />
        </section>
        <SidePanel
          className="folio-panel"
          collapsed={layout.folioCollapsed}
          widthKey="folioWidth"
          width={session.folioWidth}
          min={200}
          max={460}
          label="Folio width"
        >
          {folio}
        </SidePanel>
      </div>
      <ProjectStatusBar
        sceneTitle={scene.title}
        sceneWords={scene.statistics.wordCount}
        chapterId={scene.chapterId}
        spreadIndex={spreadIndex}
        spreadCount={spreadCount}
      />
      {banner !== null && <FailureBanner text={banner} onRetry={retrySaving} />}
      <WritingSessionRituals />
      <MediaOverlays />
    </main>
  );
}
