// Beginning, ending and closing a writing session over the page's stores.
import { projectOperations } from "../../library";
import { useProjectStore, type ProjectGraph, type WritingSessionSummary } from "../../project";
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
 * Stores the session (the held summary, else one made now) and closes the project.
 * Every attempt stores the count at the session's start plus one, so a close retried
 * after a failed save counts the session once. False while the project stays open.
 */
export async function closeProject(): Promise<boolean> {
  const summary = sessions().heldSummary ?? summarizeNow();
  if (summary !== null) {
    if (!(await projectOperations.closeProject(summary, sessions().countAtStart + 1))) return false;
  } else if (useProjectStore.getState().graph !== null) {
    return false;
  }
  setFocusMode(false);
  stopSoundscape();
  sessions().end();
  return true;
}
