// A writing session: the baseline taken when a project opens, and the summary of what
// changed since, stored in the session record when the project closes.
import type { ProjectGraph, WritingSessionSummary } from "../../project";

export type WritingSessionTracker = {
  readonly startedAt: Date;
  readonly baselineWords: ReadonlyMap<string, number>;
  readonly baselineUpdated: ReadonlyMap<string, string>;
};

/** The baseline of `graph` at `now`. */
export function startWritingSession(graph: Pick<ProjectGraph, "scenes">, now: Date = new Date()): WritingSessionTracker {
  const baselineWords = new Map<string, number>();
  const baselineUpdated = new Map<string, string>();
  for (const [id, scene] of graph.scenes) {
    baselineWords.set(id, scene.statistics.wordCount);
    baselineUpdated.set(id, scene.updatedAt);
  }
  return { startedAt: now, baselineWords, baselineUpdated };
}

/**
 * What changed in `graph` since the baseline, ending at `now`. Word changes are
 * counted per scene (a new scene from 0; deleted scenes not at all), edited scenes
 * are those whose `updatedAt` moved, in the graph's scene order. Marginalia notes and
 * story threads are records this build holds unread, so they count nothing yet.
 */
export function summarizeWritingSession(
  tracker: WritingSessionTracker,
  graph: Pick<ProjectGraph, "scenes" | "session">,
  now: Date = new Date(),
): WritingSessionSummary {
  let wordsAdded = 0;
  let wordsRemoved = 0;
  let totalWords = 0;
  const editedSceneIds: string[] = [];
  for (const [id, scene] of graph.scenes) {
    const words = scene.statistics.wordCount;
    const change = words - (tracker.baselineWords.get(id) ?? 0);
    if (change > 0) wordsAdded += change;
    else wordsRemoved -= change;
    totalWords += words;
    if (tracker.baselineUpdated.get(id) !== scene.updatedAt) editedSceneIds.push(id);
  }
  const activeSceneId = graph.session.activeSceneId;
  return {
    startedAt: tracker.startedAt.toISOString(),
    endedAt: now.toISOString(),
    durationMs: Math.max(0, now.getTime() - tracker.startedAt.getTime()),
    wordsAdded,
    wordsRemoved,
    netWordChange: wordsAdded - wordsRemoved,
    editedSceneIds,
    notesCreated: 0,
    threadsCreated: 0,
    threadsResolved: 0,
    totalWords,
    ...(activeSceneId === undefined ? {} : { lastSceneId: activeSceneId }),
  };
}
