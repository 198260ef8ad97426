// Adding a chapter or a scene to the manuscript: pure graph changes, handed to the
// project store by the shell.
import { registerNewSceneUnit } from "../../challenges";
import { newChapter, newScene, type ProjectGraph } from "../../project";
import { kIdPrefixes, newId } from "../../records";

/**
 * `graph` with a new empty chapter "Chapter {n}" (n: chapters in the order plus one)
 * appended to the chapter order and expanded in the session.
 */
export function withNewChapter(graph: ProjectGraph, now: string, id: string = newId(kIdPrefixes.chapter)): ProjectGraph {
  const order = graph.manifest.manuscript.chapterOrder;
  const chapter = newChapter(id, `Chapter ${order.length + 1}`, [], now);
  return {
    ...graph,
    manifest: { ...graph.manifest, manuscript: { ...graph.manifest.manuscript, chapterOrder: [...order, id] } },
    chapters: new Map(graph.chapters).set(id, chapter),
    session: { ...graph.session, expandedChapterIds: [...graph.session.expandedChapterIds, id] },
  };
}

/**
 * `graph` with a new empty scene "New Scene" at the end of `chapterId`'s scenes (the
 * loose scenes when undefined or not a chapter of the graph), made the active scene
 * and registered with 0 words in the running challenges.
 */
export function withNewScene(
  graph: ProjectGraph,
  chapterId: string | undefined,
  now: string,
  id: string = newId(kIdPrefixes.scene),
): ProjectGraph {
  const chapter = chapterId === undefined ? undefined : graph.chapters.get(chapterId);
  const scene = newScene(id, chapter?.id, "New Scene", now);
  const manuscript = graph.manifest.manuscript;
  const next: ProjectGraph = {
    ...graph,
    scenes: new Map(graph.scenes).set(id, scene),
    session: { ...graph.session, activeSceneId: id },
    chapters:
      chapter === undefined
        ? graph.chapters
        : new Map(graph.chapters).set(chapter.id, { ...chapter, sceneOrder: [...chapter.sceneOrder, id], updatedAt: now }),
    manifest:
      chapter === undefined
        ? { ...graph.manifest, manuscript: { ...manuscript, looseSceneOrder: [...manuscript.looseSceneOrder, id] } }
        : graph.manifest,
  };
  const challenges = registerNewSceneUnit(graph.challenges, id, 0, now);
  if (challenges !== undefined) next.challenges = challenges;
  return next;
}
