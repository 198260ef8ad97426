// The status bar's figures, read from the stored statistics; nothing is counted here.
import { manuscriptSceneOrder, type ProjectGraph, type Scene } from "../../project";

export type StatusFigures = { sceneWords: number; chapterWords: number; projectWords: number };

function wordsOf(graph: ProjectGraph, ids: readonly string[]): number {
  return ids.reduce((sum, id) => sum + (graph.scenes.get(id)?.statistics.wordCount ?? 0), 0);
}

/**
 * The scene's words; its chapter's over that chapter's order (0 for a loose scene or
 * one whose chapter is gone); the project's over the manuscript order, loose scenes
 * included whatever the book does with them.
 */
export function statusFigures(graph: ProjectGraph, scene: Scene): StatusFigures {
  const chapter = scene.chapterId === undefined ? undefined : graph.chapters.get(scene.chapterId);
  return {
    sceneWords: scene.statistics.wordCount,
    chapterWords: chapter === undefined ? 0 : wordsOf(graph, chapter.sceneOrder),
    projectWords: wordsOf(graph, manuscriptSceneOrder(graph)),
  };
}

/** A count with the digit grouping of the user's locale. */
export function formatCount(value: number): string {
  return value.toLocaleString();
}

/** "{index + 1}/{count}" of the current spread. */
export function spreadText(index: number, count: number): string {
  return `${formatCount(index + 1)}/${formatCount(count)}`;
}
