// The manuscript's integrity: every reference has its record, no scene twice.
import { manuscriptSceneOrder, type ProjectGraph } from "./graph";

/**
 * Throws an Error with the first fault found, checking in this order: "Missing
 * referenced chapter: {id}", "Missing referenced scene: {id}", "Duplicate scene IDs
 * in manuscript order". Scenes that no order names are not looked at.
 */
export function checkManuscriptIntegrity(graph: Pick<ProjectGraph, "manifest" | "chapters" | "scenes">): void {
  for (const chapterId of graph.manifest.manuscript.chapterOrder) {
    if (!graph.chapters.has(chapterId)) throw new Error(`Missing referenced chapter: ${chapterId}`);
  }
  const order = manuscriptSceneOrder(graph);
  for (const sceneId of order) {
    if (!graph.scenes.has(sceneId)) throw new Error(`Missing referenced scene: ${sceneId}`);
  }
  if (new Set(order).size !== order.length) throw new Error("Duplicate scene IDs in manuscript order");
}
