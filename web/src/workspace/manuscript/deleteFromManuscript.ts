// Deleting a scene or a chapter from the manuscript: pure graph changes that also
// say which record files the deletion leaves unreferenced and how to put it back.
import { chapterPath, scenePath, type Chapter, type ProjectGraph, type Scene } from "../../project";
import { sceneInChapter, withSceneUnlisted } from "./moveInManuscript";

/** Where a deleted scene stood: its list (a chapter's id, or null for the loose scenes) and index. */
export type ScenePlace = { readonly chapterId: string | null; readonly index: number };

/** A scene record taken out of the project, with its place in the scene table and its list. */
export type DeletedScene = {
  readonly scene: Scene;
  readonly tableIndex: number;
  /** Absent for the scenes of a deleted chapter: the chapter's own order holds their place. */
  readonly place?: ScenePlace;
};

/**
 * What undoing one deletion needs, never saved: the deleted records with their places,
 * and the active scene before and after the deletion. Undo puts these back into the
 * project as it is then, so edits made after the deletion are kept.
 */
export type DeletionUndo = {
  /** "deletion of "{title}"", shown after "Undo ". */
  readonly label: string;
  /** The project the deletion happened in. */
  readonly root: string;
  readonly scenes: readonly DeletedScene[];
  readonly chapter?: {
    readonly record: Chapter;
    readonly index: number;
    /** The chapter's scenes that the deletion moved to the loose scenes. */
    readonly keptSceneIds: readonly string[];
  };
  readonly activeBefore?: string;
  readonly activeAfter?: string;
};

export type Deletion = {
  readonly graph: ProjectGraph;
  readonly undo: DeletionUndo;
  /** Project-relative record files no longer referenced, in the order to remove them. */
  readonly files: readonly string[];
};

export function deletionLabel(title: string): string {
  return `deletion of "${title}"`;
}

/** The first scene of the table's order, or undefined for an empty table. */
function firstScene(scenes: ReadonlyMap<string, Scene>): string | undefined {
  return scenes.keys().next().value;
}

function tableIndex(graph: ProjectGraph, sceneId: string): number {
  return [...graph.scenes.keys()].indexOf(sceneId);
}

/** The list holding the scene: its own chapter's order first, then any chapter's, then the loose scenes. */
function placeOf(graph: ProjectGraph, scene: Scene): ScenePlace | undefined {
  const own = scene.chapterId === undefined ? undefined : graph.chapters.get(scene.chapterId);
  const chapters = own === undefined ? [...graph.chapters.values()] : [own, ...graph.chapters.values()];
  for (const chapter of chapters) {
    const index = chapter.sceneOrder.indexOf(scene.id);
    if (index >= 0) return { chapterId: chapter.id, index };
  }
  const index = graph.manifest.manuscript.looseSceneOrder.indexOf(scene.id);
  return index >= 0 ? { chapterId: null, index } : undefined;
}

function withActiveScene(graph: ProjectGraph, activeSceneId: string | undefined): ProjectGraph {
  const { activeSceneId: _old, ...session } = graph.session;
  return { ...graph, session: activeSceneId === undefined ? session : { ...session, activeSceneId } };
}

/**
 * `graph` without the scene: out of every order and the scene table, the first scene
 * of the remaining table made active (none when none is left), even when another
 * scene was active. Null for an unknown scene.
 */
export function withSceneDeleted(graph: ProjectGraph, sceneId: string): Deletion | null {
  const scene = graph.scenes.get(sceneId);
  if (scene === undefined) return null;
  const place = placeOf(graph, scene);
  const unlisted = withSceneUnlisted(graph, sceneId);
  const scenes = new Map(graph.scenes);
  scenes.delete(sceneId);
  const activeAfter = firstScene(scenes);
  const activeBefore = graph.session.activeSceneId;
  return {
    graph: withActiveScene({ ...unlisted, scenes }, activeAfter),
    undo: {
      label: deletionLabel(scene.title),
      root: graph.root,
      scenes: [{ scene, tableIndex: tableIndex(graph, sceneId), ...(place === undefined ? {} : { place }) }],
      ...(activeBefore === undefined ? {} : { activeBefore }),
      ...(activeAfter === undefined ? {} : { activeAfter }),
    },
    files: [scenePath(sceneId)],
  };
}

/**
 * `graph` without the chapter. With `deleteScenes` its scenes leave the scene table;
 * without, they are appended to the loose scenes in the chapter's order, without a
 * `chapterId`. The active scene stays when it still exists, else the first scene of
 * the table (or none). The files to remove are the deleted scenes' in the chapter's
 * order, then the chapter's. Null for an unknown chapter.
 */
export function withChapterDeleted(graph: ProjectGraph, chapterId: string, deleteScenes: boolean): Deletion | null {
  const chapter = graph.chapters.get(chapterId);
  if (chapter === undefined) return null;
  const held = chapter.sceneOrder.filter((id) => graph.scenes.has(id));
  let next = graph;
  const deleted: DeletedScene[] = [];
  const scenes = new Map(graph.scenes);
  for (const id of held) {
    next = withSceneUnlisted(next, id);
    if (deleteScenes) {
      deleted.push({ scene: graph.scenes.get(id)!, tableIndex: tableIndex(graph, id) });
      scenes.delete(id);
    } else {
      scenes.set(id, sceneInChapter(graph.scenes.get(id)!, undefined));
    }
  }
  const manuscript = next.manifest.manuscript;
  const chapters = new Map(next.chapters);
  chapters.delete(chapterId);
  next = {
    ...next,
    scenes,
    chapters,
    manifest: {
      ...next.manifest,
      manuscript: {
        ...manuscript,
        chapterOrder: manuscript.chapterOrder.filter((id) => id !== chapterId),
        looseSceneOrder: deleteScenes ? manuscript.looseSceneOrder : [...manuscript.looseSceneOrder, ...held],
      },
    },
  };
  const activeBefore = graph.session.activeSceneId;
  const activeAfter = activeBefore !== undefined && scenes.has(activeBefore) ? activeBefore : firstScene(scenes);
  return {
    graph: withActiveScene(next, activeAfter),
    undo: {
      label: deletionLabel(chapter.title),
      root: graph.root,
      scenes: deleted,
      chapter: {
        record: chapter,
        index: graph.manifest.manuscript.chapterOrder.indexOf(chapterId),
        keptSceneIds: deleteScenes ? [] : held,
      },
      ...(activeBefore === undefined ? {} : { activeBefore }),
      ...(activeAfter === undefined ? {} : { activeAfter }),
    },
    files: [...deleted.map((entry) => scenePath(entry.scene.id)), chapterPath(chapterId)],
  };
}
