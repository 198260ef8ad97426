// Beginning, ending and closing a writing session over the page's stores.
import { rememberProject } from "../../library";
import { replaceAfterSaving, resetWorldRecords, useProjectStore, type ProjectGraph, type WritingSessionSummary } from "../../project";
import { adoptProjectSoundscape, setFocusMode, stopSoundscape, useFocusStore } from "../focus";
import { useWritingSessionStore } from "./sessionStore";
import { startWritingSession, summarizeWritingSession } from "./writingSession";

const sessions = () => useWritingSessionStore.getState();

/** At each opening of a project: the baseline, no held summary, the opening ritual when wanted, and its soundscape. */
export function beginWritingSession(graph: ProjectGraph, now: Date = new Date()): void {
  adoptProjectSoundscape(graph.session.ambientSoundscapeId);
  const showOpening = useFocusStore.getState().preferences.openingRitual;
  sessions().begin(startWritingSession(graph, now), graph.session.completedSessionCount, showOpening);
}

/** The summary of the open project's session until now, or null without one. */
function summarizeNow(): WritingSessionSummary | null {
  const graph = useProjectStore.getState().graph;
  const { tracker } = sessions();
  return graph === null || tracker === null ? null : summarizeWritingSession(tracker, graph);
}

/** Summarises the session now and holds the summary, which shows the closing ritual. */
export function endWritingSession(): void {
  const summary = summarizeNow();
  if (summary !== null) sessions().hold(summary);
}

/**
 * Closes the open project at the end of its writing session: stores the session (the
 * held summary, else one made now) with the session count, saves until nothing is
 * dirty with the editors taking no input, remembers the book among the recent
 * projects and closes it; then leaves focus mode, silences the soundscape and ends
 * the session. Only the session is added to what changed: records nobody touched are
 * not rewritten, so a damaged record kept on disk is never overwritten by its
 * defaults. Every attempt stores the count at the session's start plus one, so a close
 * retried after a failed save counts the session once. False while the project stays
 * open (a failed save, with the "Save failed" banner; or no session to store).
 */
export async function closeProject(): Promise<boolean> {
  const store = useProjectStore;
  if (store.getState().graph !== null) {
    const summary = sessions().heldSummary ?? summarizeNow();
    if (summary === null) return false;
    store.getState().updateSession({ lastWritingSession: summary, completedSessionCount: sessions().countAtStart + 1 });
    const closed = await replaceAfterSaving(store, () => {
      const graph = store.getState().graph;
      if (graph !== null) rememberProject(graph);
      store.getState().close();
      resetWorldRecords();
    });
    if (!closed) return false;
  }
  setFocusMode(false);
  stopSoundscape();
  sessions().end();
  return true;
}
