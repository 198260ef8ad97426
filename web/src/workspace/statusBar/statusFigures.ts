// The status bar's figures, read from the stored statistics; nothing is counted here.
// The project's total is the store's own, kept in step as scenes change.
import type { ProjectGraph } from "../../project";

/** The words of a chapter over its order; 0 for a loose scene's (undefined) or a chapter that is gone. */
export function chapterWords(graph: Pick<ProjectGraph, "chapters" | "scenes">, chapterId: string | undefined): number {
  const chapter = chapterId === undefined ? undefined : graph.chapters.get(chapterId);
  if (chapter === undefined) return 0;
  return chapter.sceneOrder.reduce((sum, id) => sum + (graph.scenes.get(id)?.statistics.wordCount ?? 0), 0);
}

// One formatter for the page's life: `toLocaleString` sets up the locale's rules anew on
// each call, three times over whenever a word is added.
const kCountFormat = new Intl.NumberFormat();

/** A count with the digit grouping of the user's locale, as `toLocaleString` writes it. */
export function formatCount(value: number): string {
  return kCountFormat.format(value);
}

/** "{index + 1}/{count}" of the current spread. */
export function spreadText(index: number, count: number): string {
  return `${formatCount(index + 1)}/${formatCount(count)}`;
}
