// What the navigator's buttons and the shortcuts that add chapters and scenes do to the
// open project: the questions first, then one change through the project store. Each
// action reads the current state when it runs.
import { confirm, errorText, prompt } from "../../app";
import { chapterPath, scenePath, useProjectStore, type ProjectGraph } from "../../project";
import { deleteProjectFile, nowTimestamp } from "../../records";
import {
  moveInList,
  withChapterDeleted,
  withChapterMoved,
  withDeletionUndone,
  withLooseSceneMoved,
  withNewChapter,
  withNewScene,
  withSceneDeleted,
  withSceneMovedToChapter,
  type Deletion,
} from "../manuscript";
import { useDeletionUndoStore } from "./deletionUndoStore";

const store = useProjectStore;

function openGraph(): ProjectGraph | null {
  return store.getState().graph;
}

/** The answer to a yes/no question; null when the box could not be shown (its text goes to the banner). */
async function ask(message: string): Promise<boolean | null> {
  try {
    return await confirm(message);
  } catch (cause) {
    store.getState().setError(`Error: ${errorText(cause)}`);
    return null;
  }
}

/** A new chapter at the end of the manuscript. */
export function addChapter(): void {
  const graph = store.getState().graph;
  if (graph !== null) store.getState().setGraph(withNewChapter(graph, nowTimestamp()));
}

/** A new scene in `chapterId`, or a loose one. */
export function addScene(chapterId?: string): void {
  const graph = store.getState().graph;
  if (graph !== null) store.getState().setGraph(withNewScene(graph, chapterId, nowTimestamp()));
}

/** A new scene in the active scene's chapter, or a loose one when the active scene is loose. */
export function addSceneBesideActive(): void {
  const graph = store.getState().graph;
  if (graph === null) return;
  const active = graph.session.activeSceneId;
  addScene(active === undefined ? undefined : graph.scenes.get(active)?.chapterId);
}

export function chooseScene(sceneId: string): void {
  void store.getState().switchScene(sceneId);
}

/** Asks "Rename {kind}" with the current title; a blank or cancelled answer changes nothing. */
export function rename(kind: "chapter" | "scene", id: string): void {
  const graph = openGraph();
  const record = kind === "chapter" ? graph?.chapters.get(id) : graph?.scenes.get(id);
  if (record === undefined) return;
  const title = prompt(`Rename ${kind}`, record.title)?.trim() ?? "";
  if (title === "") return;
  if (kind === "chapter") store.getState().updateChapter(id, { title });
  else store.getState().updateScene(id, { title });
}

export function moveChapter(chapterId: string, delta: -1 | 1): void {
  const graph = openGraph();
  if (graph === null) return;
  const moved = withChapterMoved(graph, chapterId, delta);
  if (moved !== graph) store.getState().setGraph(moved);
}

/** Up or down within its chapter (which stamps the chapter) or within the loose scenes. */
export function moveScene(sceneId: string, delta: -1 | 1): void {
  const graph = openGraph();
  const scene = graph?.scenes.get(sceneId);
  if (graph === null || scene === undefined) return;
  const chapter = scene.chapterId === undefined ? undefined : graph.chapters.get(scene.chapterId);
  if (chapter === undefined) {
    const moved = withLooseSceneMoved(graph, sceneId, delta);
    if (moved !== graph) store.getState().setGraph(moved);
    return;
  }
  const sceneOrder = moveInList(chapter.sceneOrder, sceneId, delta);
  if (sceneOrder !== chapter.sceneOrder) store.getState().updateChapter(chapter.id, { sceneOrder: [...sceneOrder] });
}

/** To the end of `chapterId`'s scenes, or of the loose scenes when undefined. */
export function moveSceneTo(sceneId: string, chapterId: string | undefined): void {
  const graph = openGraph();
  if (graph !== null) store.getState().setGraph(withSceneMovedToChapter(graph, sceneId, chapterId));
}

export function toggleChapter(chapterId: string): void {
  const graph = openGraph();
  if (graph === null) return;
  const ids = graph.session.expandedChapterIds;
  store.getState().updateSession({
    expandedChapterIds: ids.includes(chapterId) ? ids.filter((id) => id !== chapterId) : [...ids, chapterId],
  });
}

function isReferenced(graph: ProjectGraph | null, root: string, relativePath: string): boolean {
  if (graph === null || graph.root !== root) return false;
  return (
    [...graph.scenes.keys()].some((id) => scenePath(id) === relativePath) ||
    [...graph.chapters.keys()].some((id) => chapterPath(id) === relativePath)
  );
}

/**
 * Applies a confirmed deletion: keeps its undo copy, saves, and only after the records
 * that no longer list the deleted ones are on disk removes their files, so that a crash
 * or a failed save never leaves a project pointing at a missing file. A file the
 * project refers to again by then (an undo came first) is kept. After a failed save
 * the files stay: the project reads records by reference, so they are only left over.
 */
async function applyDeletion(deletion: Deletion): Promise<void> {
  useDeletionUndoStore.getState().keep(deletion.undo);
  store.getState().setGraph(deletion.graph);
  if (!(await store.getState().flush())) return;
  const root = deletion.undo.root;
  for (const file of deletion.files) {
    if (isReferenced(openGraph(), root, file)) continue;
    try {
      await deleteProjectFile(root, file);
    } catch {
      // Nothing refers to the file any more; a later opening ignores it.
    }
  }
}

export async function deleteScene(sceneId: string): Promise<void> {
  const title = openGraph()?.scenes.get(sceneId)?.title;
  if (title === undefined) return;
  if ((await ask(`Delete scene "${title}"? You can undo this from the Manuscript panel.`)) !== true) return;
  const graph = openGraph();
  const deletion = graph === null ? null : withSceneDeleted(graph, sceneId);
  if (deletion !== null) await applyDeletion(deletion);
}

export async function deleteChapter(chapterId: string): Promise<void> {
  const title = openGraph()?.chapters.get(chapterId)?.title;
  if (title === undefined) return;
  const deleteScenes = await ask(`Delete "${title}"?\nOK deletes its scenes. Cancel moves them to Loose Scenes.`);
  if (deleteScenes === null) return;
  const second = deleteScenes
    ? "Confirm deleting the chapter and all its scenes."
    : "Confirm deleting the chapter and moving its scenes to Loose Scenes.";
  if ((await ask(second)) !== true) return;
  const graph = openGraph();
  const deletion = graph === null ? null : withChapterDeleted(graph, chapterId, deleteScenes);
  if (deletion !== null) await applyDeletion(deletion);
}

/** Puts the last deletion of the open project back and saves; a failed save keeps the copy. */
export async function undoDeletion(): Promise<void> {
  const copy = useDeletionUndoStore.getState().copy;
  const graph = openGraph();
  if (copy === null || graph === null || copy.root !== graph.root) return;
  store.getState().setGraph(withDeletionUndone(graph, copy));
  if (await store.getState().flush()) useDeletionUndoStore.getState().discard(copy);
}
