// The project's word total kept in step with the graph: summed over the manuscript
// order only when the manuscript's shape changes, else moved by the one scene that
// changed, so that typing costs the same in a long novel as in a short story.
import type { Chapter } from "./chapter";
import { manuscriptSceneOrder, type ProjectGraph } from "./graph";
import type { ManuscriptOrder } from "./manifest";

type Shape = Pick<ProjectGraph, "manifest" | "chapters">;

// How often each scene id stands in the manuscript order, per order and chapter map
// (records are replaced, never changed in place, so their identity is their version).
const occurrencesByShape = new WeakMap<ManuscriptOrder, WeakMap<Map<string, Chapter>, ReadonlyMap<string, number>>>();

function occurrences(graph: Shape): ReadonlyMap<string, number> {
  const { manuscript } = graph.manifest;
  let byChapters = occurrencesByShape.get(manuscript);
  if (byChapters === undefined) occurrencesByShape.set(manuscript, (byChapters = new WeakMap()));
  let counts = byChapters.get(graph.chapters);
  if (counts === undefined) {
    const tally = new Map<string, number>();
    for (const id of manuscriptSceneOrder(graph)) tally.set(id, (tally.get(id) ?? 0) + 1);
    byChapters.set(graph.chapters, (counts = tally));
  }
  return counts;
}

const wordsOf = (graph: Pick<ProjectGraph, "scenes">, id: string) => graph.scenes.get(id)?.statistics.wordCount ?? 0;

/** The stored word counts summed over the manuscript order (a scene id without a record counts 0). */
export function countProjectWords(graph: Pick<ProjectGraph, "manifest" | "chapters" | "scenes">): number {
  let total = 0;
  for (const [id, times] of occurrences(graph)) total += times * wordsOf(graph, id);
  return total;
}

/**
 * The word total of `after`, given `before` and its total. `changedSceneId` names the
 * only scene whose record may differ between the two graphs' scene maps; without it a
 * changed scene map is summed again. A changed manuscript order or chapter map is
 * always summed again.
 */
export function projectWordsAfter(
  before: ProjectGraph | null,
  total: number,
  after: ProjectGraph | null,
  changedSceneId?: string,
): number {
  if (after === null) return 0;
  if (before === null || before.manifest.manuscript !== after.manifest.manuscript || before.chapters !== after.chapters) {
    return countProjectWords(after);
  }
  if (before.scenes === after.scenes) return total;
  if (changedSceneId === undefined) return countProjectWords(after);
  const times = occurrences(after).get(changedSceneId) ?? 0;
  return total + times * (wordsOf(after, changedSceneId) - wordsOf(before, changedSceneId));
}
