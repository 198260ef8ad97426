// Undoing the last deletion: its records go back into the project as it is now, so
// whatever was edited after the deletion stays as edited.
import type { ProjectGraph, Scene } from "../../project";
import type { DeletionUndo } from "./deleteFromManuscript";
import { sceneInChapter } from "./moveInManuscript";

function insertedAt<T>(list: readonly T[], index: number, item: T): T[] {
  const at = index < 0 || index > list.length ? list.length : index;
  return [...list.slice(0, at), item, ...list.slice(at)];
}

/** The table with `scene` entered at `index` of its order (the end when past it). */
function tableWith(scenes: ReadonlyMap<string, Scene>, scene: Scene, index: number): Map<string, Scene> {
  return new Map(insertedAt([...scenes].filter(([id]) => id !== scene.id), index, [scene.id, scene] as const));
}

/**
 * `graph` with the deletion that `undo` describes put back:
 * - a deleted chapter returns at its index in the chapter order, with its order
 *   holding its scenes that exist again; scenes it had moved to the loose scenes come
 *   back into it only while they are still loose (a later move is kept);
 * - a deleted scene returns at its place in the scene table and in its list, or at
 *   the end of the loose scenes when its chapter is gone since;
 * - the scene active before the deletion is active again, unless another scene has
 *   been chosen since.
 * Records edited after the deletion keep their edits; undoing twice is undoing once.
 */
export function withDeletionUndone(graph: ProjectGraph, undo: DeletionUndo): ProjectGraph {
  let scenes = new Map(graph.scenes);
  let chapters = new Map(graph.chapters);
  let { chapterOrder, looseSceneOrder } = graph.manifest.manuscript;

  // Records already back (an earlier undo of the same copy) are left alone.
  const missing = undo.scenes.filter((entry) => !graph.scenes.has(entry.scene.id));
  for (const { scene, tableIndex } of missing) scenes = tableWith(scenes, scene, tableIndex);

  const deletedChapter = undo.chapter;
  if (deletedChapter !== undefined && !chapters.has(deletedChapter.record.id)) {
    const { record, index, keptSceneIds } = deletedChapter;
    const returning = new Set(keptSceneIds.filter((id) => looseSceneOrder.includes(id) && scenes.has(id)));
    for (const id of returning) scenes.set(id, sceneInChapter(scenes.get(id)!, record.id));
    looseSceneOrder = looseSceneOrder.filter((id) => !returning.has(id));
    const restored = new Set([...returning, ...missing.map((entry) => entry.scene.id)]);
    chapters.set(record.id, { ...record, sceneOrder: record.sceneOrder.filter((id) => restored.has(id)) });
    chapterOrder = insertedAt(chapterOrder.filter((id) => id !== record.id), index, record.id);
  }

  for (const { scene, place } of missing) {
    if (place === undefined) continue;
    const chapter = place.chapterId === null ? undefined : chapters.get(place.chapterId);
    if (chapter === undefined) {
      scenes.set(scene.id, sceneInChapter(scene, undefined));
      looseSceneOrder = insertedAt(looseSceneOrder, place.chapterId === null ? place.index : -1, scene.id);
    } else {
      scenes.set(scene.id, sceneInChapter(scene, chapter.id));
      chapters = new Map(chapters).set(chapter.id, { ...chapter, sceneOrder: insertedAt(chapter.sceneOrder, place.index, scene.id) });
    }
  }

  const { activeBefore, activeAfter } = undo;
  const reactivate = graph.session.activeSceneId === activeAfter && activeBefore !== undefined && scenes.has(activeBefore);
  return {
    ...graph,
    scenes,
    chapters,
    manifest: { ...graph.manifest, manuscript: { ...graph.manifest.manuscript, chapterOrder, looseSceneOrder } },
    session: reactivate ? { ...graph.session, activeSceneId: activeBefore } : graph.session,
  };
}
