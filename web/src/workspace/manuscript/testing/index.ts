// Test-only door of manuscript/: a tiny manuscript for the tests of any folder, with chapters ch_001 [sc_001, sc_a] and
// ch_b [sc_b], loose scenes [sc_l1, sc_l2], sc_001 active.
import { newProjectGraph, type ProjectGraph } from "../../../project";
import { withNewChapter, withNewScene } from "..";

export const kAt = "2025-03-01T09:30:00.000Z";

export function manuscriptFixture(): ProjectGraph {
  let graph = newProjectGraph("/book", "Book");
  graph = withNewScene(graph, "ch_001", kAt, "sc_a");
  graph = withNewChapter(graph, kAt, "ch_b");
  graph = withNewScene(graph, "ch_b", kAt, "sc_b");
  graph = withNewScene(graph, undefined, kAt, "sc_l1");
  graph = withNewScene(graph, undefined, kAt, "sc_l2");
  return { ...graph, session: { ...graph.session, activeSceneId: "sc_001" } };
}

/** The manuscript as a short picture: each chapter with its scenes, then the loose ones. */
export function outline(graph: ProjectGraph): string[] {
  return [
    ...graph.manifest.manuscript.chapterOrder.map((id) => `${id}: ${graph.chapters.get(id)?.sceneOrder.join(" ")}`),
    `loose: ${graph.manifest.manuscript.looseSceneOrder.join(" ")}`,
  ];
}
