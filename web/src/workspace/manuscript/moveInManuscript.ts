// Reordering the manuscript and moving scenes between chapters and the loose scenes:
// pure graph changes, handed to the project store by the navigator's actions.
import type { ProjectGraph, Scene } from "../../project";

/**
 * `list` with `id` swapped with its neighbour `delta` places away. The same array
 * comes back when `id` is not in it or the neighbour would lie outside it, so a
 * caller can tell that nothing moved.
 */
export function moveInList(list: readonly string[], id: string, delta: -1 | 1): readonly string[] {
  const from = list.indexOf(id);
  const to = from + delta;
  if (from < 0 || to < 0 || to >= list.length) return list;
  const moved = [...list];
  [moved[from], moved[to]] = [moved[to]!, moved[from]!];
  return moved;
}

/** `graph` with the chapter order moved as `moveInList`; the same graph when nothing moved. */
export function withChapterMoved(graph: ProjectGraph, chapterId: string, delta: -1 | 1): ProjectGraph {
  const manuscript = graph.manifest.manuscript;
  const chapterOrder = moveInList(manuscript.chapterOrder, chapterId, delta);
  if (chapterOrder === manuscript.chapterOrder) return graph;
  return { ...graph, manifest: { ...graph.manifest, manuscript: { ...manuscript, chapterOrder: [...chapterOrder] } } };
}

/** `graph` with the loose scenes moved as `moveInList`; the same graph when nothing moved. */
export function withLooseSceneMoved(graph: ProjectGraph, sceneId: string, delta: -1 | 1): ProjectGraph {
  const manuscript = graph.manifest.manuscript;
  const looseSceneOrder = moveInList(manuscript.looseSceneOrder, sceneId, delta);
  if (looseSceneOrder === manuscript.looseSceneOrder) return graph;
  return { ...graph, manifest: { ...graph.manifest, manuscript: { ...manuscript, looseSceneOrder: [...looseSceneOrder] } } };
}

/** The scene record placed in `chapterId`, or loose (no `chapterId` key) when undefined. */
export function sceneInChapter(scene: Scene, chapterId: string | undefined): Scene {
  const { chapterId: _old, ...rest } = scene;
  return chapterId === undefined ? rest : { ...rest, chapterId };
}

/**
 * `graph` with the scene taken out of every chapter's order and the loose order; the
 * scene record itself is left as it is. Chapters that did not list it keep their objects.
 */
export function withSceneUnlisted(graph: ProjectGraph, sceneId: string): ProjectGraph {
  let chapters = graph.chapters;
  for (const [id, chapter] of graph.chapters) {
    if (!chapter.sceneOrder.includes(sceneId)) continue;
    if (chapters === graph.chapters) chapters = new Map(graph.chapters);
    chapters.set(id, { ...chapter, sceneOrder: chapter.sceneOrder.filter((entry) => entry !== sceneId) });
  }
  const manuscript = graph.manifest.manuscript;
  const manifest = manuscript.looseSceneOrder.includes(sceneId)
    ? {
        ...graph.manifest,
        manuscript: { ...manuscript, looseSceneOrder: manuscript.looseSceneOrder.filter((entry) => entry !== sceneId) },
      }
    : graph.manifest;
  return { ...graph, chapters, manifest };
}

/**
 * `graph` with the scene appended to the end of `chapterId`'s scenes (the loose scenes
 * when undefined or not a chapter of the graph) after leaving every other list, and
 * its `chapterId` set to match. Choosing the chapter that holds it moves it to that
 * chapter's end. No `updatedAt` changes. The same graph for an unknown scene.
 */
export function withSceneMovedToChapter(graph: ProjectGraph, sceneId: string, chapterId: string | undefined): ProjectGraph {
  const scene = graph.scenes.get(sceneId);
  if (scene === undefined) return graph;
  const unlisted = withSceneUnlisted(graph, sceneId);
  const target = chapterId === undefined ? undefined : unlisted.chapters.get(chapterId);
  const scenes = new Map(graph.scenes).set(sceneId, sceneInChapter(scene, target?.id));
  if (target === undefined) {
    const manuscript = unlisted.manifest.manuscript;
    return {
      ...unlisted,
      scenes,
      manifest: { ...unlisted.manifest, manuscript: { ...manuscript, looseSceneOrder: [...manuscript.looseSceneOrder, sceneId] } },
    };
  }
  const chapters = new Map(unlisted.chapters).set(target.id, { ...target, sceneOrder: [...target.sceneOrder, sceneId] });
  return { ...unlisted, scenes, chapters };
}
