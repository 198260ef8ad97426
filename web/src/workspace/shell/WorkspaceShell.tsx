// The workspace shell: header, mode tabs, the grid of navigator, main view and folio,
// the status bar and the failure banner with "Retry".
import { useCallback, useMemo, useRef, useState, type CSSProperties } from "react";
import { ProjectIdentityDialog } from "../../library";
import { useProjectStore, type ProjectGraph, type ProjectStoreState, type Session } from "../../project";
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
  /** The active scene, which the project holds. */
  sceneId: string;
  onNew(): void;
  onOpen(): void;
  onEnterStudy(): void;
  onClose(): void;
};

/** The session's fields the frame is laid out by. */
const kFrameKeys = ["workspaceMode", "navigatorWidth", "folioWidth", "navigatorCollapsed", "folioCollapsed"] as const;
type Frame = Pick<Session, (typeof kFrameKeys)[number]>;

/**
 * A selector of the frame's fields, null without a project. It gives the last frame
 * back while they hold the same values, and looks at them only when the session is
 * another: a key press, which leaves the session alone, costs one comparison.
 */
function frameSelector(): (state: ProjectStoreState) => Frame | null {
  let session: Session | undefined;
  let frame: Frame | null = null;
  return (state) => {
    const next = state.graph?.session;
    if (next === session) return frame;
    session = next;
    if (next === undefined) return (frame = null);
    if (frame === null || kFrameKeys.some((key) => frame?.[key] !== next[key])) {
      const { workspaceMode, navigatorWidth, folioWidth, navigatorCollapsed, folioCollapsed } = next;
      frame = { workspaceMode, navigatorWidth, folioWidth, navigatorCollapsed, folioCollapsed };
    }
    return frame;
  };
}

/** The book's ageing level as the shell draws it: the manual level, else none until the Study's rule exists. */
function ageingLevel(graph: ProjectGraph | null): number {
  const ageing = graph?.manifest.identity.ageing;
  return ageing?.mode === "manual" ? ageing.manualLevel : 0;
}

/**
 * Reads only the slices of the project it draws itself (the frame, the titles, the
 * bookmark, the book's settings), never the graph: a key press changes none of them,
 * so the shell passes it by and the editor, the status bar and the folio take their
 * own. Nothing while no project is open.
 */
export function WorkspaceShell(props: Props) {
  const bookSettings = useProjectStore((state) => state.graph?.bookSettings);
  const root = useProjectStore((state) => state.graph?.root);
  const [selectFrame] = useState(frameSelector);
  const frame = useProjectStore(selectFrame);
  if (bookSettings === undefined || root === undefined || frame === null) return null;
  return <Shell {...props} bookSettings={bookSettings} root={root} frame={frame} />;
}

type ShellProps = Props & Pick<ProjectGraph, "bookSettings" | "root"> & { frame: Frame };

function Shell({ sceneId, bookSettings, root, frame, onNew, onOpen, onEnterStudy, onClose }: ShellProps) {
  const error = useProjectStore((state) => state.error);
  // A failed world save shows in the banner too, so that a close or an opening that stops says why.
  const worldError = useWorldRecordStore((state) => (state.error?.startsWith(kWorldSaveFailedPrefix) ? state.error : null));
  const banner = error ?? worldError;
  const projectTitle = useProjectStore((state) => state.graph?.manifest.metadata.title ?? "");
  const ageing = useProjectStore((state) => ageingLevel(state.graph));
  const sceneTitle = useProjectStore((state) => state.graph?.scenes.get(sceneId)?.title ?? "");
  const bookmarked = useProjectStore((state) => state.graph?.session.bookmarkedSceneIds.includes(sceneId) ?? false);
  const focusMode = useFocusStore((state) => state.wickglassActive);
  const [identityOpen, setIdentityOpen] = useState(false);
  const [selectionText, setSelectionText] = useState("");
  // Every key moves the selection, nearly always leaving its text "": only a new text is
  // handed to React, which otherwise queued an update at each key to find it the same.
  const handedSelection = useRef(selectionText);
  const onSelectionText = useCallback((text: string) => {
    if (text === handedSelection.current) return;
    handedSelection.current = text;
    setSelectionText(text);
  }, []);
  const preferences = useFocusStore((state) => state.preferences);
  const spreadIndex = useWorkspaceStore((state) => state.spreadIndex);
  const spreadCount = useWorkspaceStore((state) => state.paginationDiagnostics.spreadCount);

  // Kept across renders, so that the memoised header and side panels pass a render by.
  const openIdentity = useCallback(() => setIdentityOpen(true), []);
  const navigator = useMemo(() => <ProjectNavigator />, []);
  const folio = useMemo(() => <ActiveSceneFolio sceneId={sceneId} />, [sceneId]);
  const handwritingFont = useEditorHandwritingFont({ bookSettings, root });
  const highContrast = useMemo(() => readBookTheme(bookSettings).highContrast, [bookSettings]);

  const layout = gridLayout(frame);
  const classes = ["app-shell", `project-age-${ageing}`, ...wickglassClassNames(focusMode, preferences, highContrast)];

  return (
    <main className={classes.join(" ")} style={wickglassStyle(preferences)}>
      <ShellHeader
        projectTitle={projectTitle}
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
          width={frame.navigatorWidth}
          min={180}
          max={420}
          label="Navigator width"
        >
          {navigator}
        </SidePanel>
        <section className="workspace-section">
          <div className="workspace-tabs-row">
            <ModeTabs mode={frame.workspaceMode} onMode={setWorkspaceMode} />
            <span className="active-scene-title" title={sceneTitle}>
              {sceneTitle}
            </span>
            <button type="button" aria-pressed={bookmarked} onClick={() => toggleBookmark(sceneId)}>
              {bookmarked ? "★ Bookmarked" : "☆ Bookmark"}
            </button>
          </div>
          <MainView
            sceneId={sceneId}
            mode={frame.workspaceMode}
            paragraphFocus={wantsParagraphFocus(focusMode, preferences)}
            handwritingFont={handwritingFont}
            selectionText={selectionText}
            onSelectionText={onSelectionText}
            onMode={setWorkspaceMode}
          />
        </section>
        <SidePanel
          className="folio-panel"
          collapsed={layout.folioCollapsed}
          widthKey="folioWidth"
          width={frame.folioWidth}
          min={200}
          max={460}
          label="Folio width"
        >
          {folio}
        </SidePanel>
      </div>
      <ProjectStatusBar sceneId={sceneId} spreadIndex={spreadIndex} spreadCount={spreadCount} />
      {banner !== null && <FailureBanner text={banner} onRetry={retrySaving} />}
      <WritingSessionRituals />
      <MediaOverlays />
    </main>
  );
}
