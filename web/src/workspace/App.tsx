// The front end's root component: decides which view fills the window and starts
// what every opened project needs. The views themselves live in their own modules.
import { Library, projectOperations } from "../library";
import { useProjectSaving, useProjectStore, useWindowCloseGuard } from "../project";
import { useSoundscapeSync } from "./focus";
import { useMediaInspection } from "./images";
import { closeProject } from "./session";
import { addScene } from "./navigator";
import { MeasurementHost, usePagination } from "./openBook";
import { NotAvailableYet } from "./placeholder";
import { FailureBanner, NoScenesCard, StudyHome, useOpenedProject, useReader, useShortcuts, WorkspaceShell } from "./shell";

export function App() {
  const { readerOn, toggleReader } = useReader();
  const graph = useProjectStore((state) => state.graph);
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

/** The view that fills the window. */
function AppView({ readerOn, toggleReader }: ReturnType<typeof useReader>) {
  // Ctrl+S is one of the shell's own shortcuts, so the saving hook's is off.
  useProjectSaving(false);
  useWindowCloseGuard();
  const graph = useProjectStore((state) => state.graph);
  const error = useProjectStore((state) => state.error);
  const { studyHome, setStudyHome } = useOpenedProject(graph);
  useShortcuts(readerOn, toggleReader);
  const activeId = graph?.session.activeSceneId;
  const scene = activeId === undefined ? undefined : graph?.scenes.get(activeId);
  useSoundscapeSync(scene !== undefined && !readerOn && studyHome);
  useMediaInspection();

  if (graph === null) return <Library />;
  if (scene === undefined) {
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
  if (studyHome) return <StudyHome graph={graph} scene={scene} onLeave={() => setStudyHome(false)} />;
  return (
    <WorkspaceShell
      graph={graph}
      scene={scene}
      onNew={() => void projectOperations.createProject()}
      onOpen={() => void projectOperations.openProjectFromDialog()}
      onEnterStudy={() => setStudyHome(true)}
      onClose={() => void closeProject()}
    />
  );
}
