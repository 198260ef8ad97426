// The front end's root component: decides which view fills the window and starts
// what every opened project needs. The views themselves live in their own modules.
import { memo } from "react";
import { Library, projectOperations } from "../library";
import { selectActiveSceneId, useProjectSaving, useProjectStore, useWindowCloseGuard } from "../project";
import { useSoundscapeSync } from "./focus";
import { useMediaInspection } from "./images";
import { closeProject } from "./session";
import { addScene } from "./navigator";
import { MeasurementHost, paginationActive, usePagination } from "./openBook";
import { NotAvailableYet } from "./placeholder";
import { FailureBanner, NoScenesCard, StudyHome, useOpenedProject, useReader, useShortcuts, WorkspaceShell } from "./shell";

export function App() {
  const { readerOn, toggleReader } = useReader();
  // The graph only while pagination runs: otherwise a key press would render the whole page again.
  const graph = useProjectStore((state) => (paginationActive(state.graph, readerOn) ? state.graph : null));
  const pagination = usePagination(graph, readerOn);
  return (
    <>
      <AppView readerOn={readerOn} toggleReader={toggleReader} />
      {pagination.active && pagination.typography && (
        <MeasurementHost ref={pagination.hostRef} typography={pagination.typography} />
      )}
    </>
  );
}

/** The view that fills the window. Memoised: the root renders again with each change while pagination runs. */
const AppView = memo(function AppView({ readerOn, toggleReader }: ReturnType<typeof useReader>) {
  // Ctrl+S is one of the shell's own shortcuts, so the saving hook's is off.
  useProjectSaving(false);
  useWindowCloseGuard();
  // What decides the view, never the graph itself, so that typing passes this by.
  const root = useProjectStore((state) => state.graph?.root);
  const sceneId = useProjectStore(selectActiveSceneId);
  const error = useProjectStore((state) => state.error);
  const { studyHome, setStudyHome } = useOpenedProject(root);
  useShortcuts(readerOn, toggleReader);
  useSoundscapeSync(sceneId !== undefined && !readerOn && studyHome);
  useMediaInspection();

  if (root === undefined) return <Library />;
  if (sceneId === undefined) {
    return <NoScenesCard onAddLooseScene={() => addScene()} onClose={() => void closeProject()} />;
  }
  if (readerOn) {
    return (
      <main className="app-shell reader-placeholder">
        <NotAvailableYet name="The full-screen reader" />
        <button type="button" data-full-screen onClick={toggleReader}>
          Leave the reader
        </button>
        {error !== null && <FailureBanner text={error} className="global-error reader-error" />}
      </main>
    );
  }
  if (studyHome) return <StudyHome onLeave={() => setStudyHome(false)} />;
  return (
    <WorkspaceShell
      sceneId={sceneId}
      onNew={() => void projectOperations.createProject()}
      onOpen={() => void projectOperations.openProjectFromDialog()}
      onEnterStudy={() => setStudyHome(true)}
      onClose={() => void closeProject()}
    />
  );
});
