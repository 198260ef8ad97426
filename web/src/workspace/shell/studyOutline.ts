// The manuscript as the Study's drawer and scene keys walk it.
import type { ProjectGraph } from "../../project";
import { kLooseScenesEntryId, type StudyOutlineEntry } from "../../study";

/**
 * Each chapter of `chapterOrder` that exists, with its existing scenes in scene order,
 * then, when there are any, the loose scenes under "Loose Scenes".
 */
export function studyOutline(graph: Pick<ProjectGraph, "manifest" | "chapters" | "scenes">): StudyOutlineEntry[] {
  const scenesOf = (ids: readonly string[]) =>
    ids.flatMap((id) => {
      const scene = graph.scenes.get(id);
      return scene === undefined ? [] : [{ id, title: scene.title }];
    });
  const entries: StudyOutlineEntry[] = graph.manifest.manuscript.chapterOrder.flatMap((id) => {
    const chapter = graph.chapters.get(id);
    return chapter === undefined ? [] : [{ id, title: chapter.title, scenes: scenesOf(chapter.sceneOrder) }];
  });
  const loose = scenesOf(graph.manifest.manuscript.looseSceneOrder);
  if (loose.length > 0) entries.push({ id: kLooseScenesEntryId, title: "Loose Scenes", scenes: loose });
  return entries;
}
