// What the shell's buttons and shortcuts do to the open project, over the page's
// stores. Each action reads the current state when it runs.
import { errorText, isFullscreen, setFullscreen } from "../../app";
import { saveAllWorldRecords, useProjectStore, type WorkspaceMode } from "../../project";

const store = useProjectStore;

export function setWorkspaceMode(mode: WorkspaceMode): void {
  store.getState().updateSession({ workspaceMode: mode });
}

export function toggleBookmark(sceneId: string): void {
  const graph = store.getState().graph;
  if (graph === null) return;
  const ids = graph.session.bookmarkedSceneIds;
  store.getState().updateSession({
    bookmarkedSceneIds: ids.includes(sceneId) ? ids.filter((id) => id !== sceneId) : [...ids, sceneId],
  });
}

export function setPanelWidth(panel: "navigatorWidth" | "folioWidth", width: number): void {
  store.getState().updateSession({ [panel]: width });
}

export function togglePanel(panel: "navigatorCollapsed" | "folioCollapsed"): void {
  const graph = store.getState().graph;
  if (graph !== null) store.getState().updateSession({ [panel]: !graph.session[panel] });
}

/** Switches the window's full screen; a failure outside the reader is not shown. */
export async function toggleWindowFullscreen(): Promise<void> {
  try {
    await setFullscreen(!(await isFullscreen()));
  } catch {
    // Only the reader reports a failed full-screen switch.
  }
}

/** "Full-screen mode failed: {}" in the banner. */
export function reportFullscreenFailure(cause: unknown): void {
  store.getState().setError(`Full-screen mode failed: ${errorText(cause)}`);
}

export function saveNow(): void {
  void store.getState().flush();
}

/** The banner's "Retry": the changed world records, then the project. */
export function retrySaving(): void {
  void saveAllWorldRecords(store).then(() => store.getState().flush());
}
