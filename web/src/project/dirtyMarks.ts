// Which parts of the open project changed since they were last written, and how a
// finished save clears them: by identity, since every change replaces the part's object.
import type { ProjectGraph } from "./graph";

/** The graph's parts that carry a boolean mark, under their marks' names. */
export const kMarkedParts = {
  dirtyManifest: "manifest",
  dirtySession: "session",
  dirtyMedia: "media",
  dirtyLayouts: "layouts",
  dirtyWorldIndex: "worldIndex",
  dirtyBookSettings: "bookSettings",
  dirtyMarginalia: "marginalia",
  dirtyArchive: "archive",
  dirtyAtlas: "atlas",
  dirtyTimeline: "timeline",
  dirtyChallenges: "challenges",
} as const satisfies Record<string, keyof ProjectGraph>;
export type PartMark = keyof typeof kMarkedParts;

export type DirtyMarks = {
  /** Scene ids in the order they were first changed. */
  dirtyScenes: ReadonlySet<string>;
  dirtyChapters: ReadonlySet<string>;
} & Record<PartMark, boolean>;

const kPartMarks = Object.keys(kMarkedParts) as PartMark[];

function partMarks(value: (mark: PartMark) => boolean): Record<PartMark, boolean> {
  return Object.fromEntries(kPartMarks.map((mark) => [mark, value(mark)])) as Record<PartMark, boolean>;
}

/** No part marked. */
export function cleanMarks(): DirtyMarks {
  return { dirtyScenes: new Set(), dirtyChapters: new Set(), ...partMarks(() => false) };
}

/** Every part of `graph` marked: each chapter and scene, the collection only when there is one. */
export function allMarks(graph: ProjectGraph): DirtyMarks {
  return {
    dirtyScenes: new Set(graph.scenes.keys()),
    dirtyChapters: new Set(graph.chapters.keys()),
    ...partMarks((mark) => mark !== "dirtyChallenges" || graph.challenges !== undefined),
  };
}

export function isAnyDirty(marks: DirtyMarks): boolean {
  return marks.dirtyScenes.size > 0 || marks.dirtyChapters.size > 0 || kPartMarks.some((mark) => marks[mark]);
}

/** The marks alone, copied out of a larger state object. */
export function marksOf(state: DirtyMarks): DirtyMarks {
  return { dirtyScenes: state.dirtyScenes, dirtyChapters: state.dirtyChapters, ...partMarks((mark) => state[mark]) };
}

function stillChanged<T>(
  now: ReadonlySet<string>,
  before: ReadonlySet<string>,
  written: ReadonlyMap<string, T>,
  current: ReadonlyMap<string, T>,
): Set<string> {
  return new Set([...now].filter((id) => !before.has(id) || current.get(id) !== written.get(id)));
}

/**
 * The marks after a save of `written` (with `before` its marks) succeeded, while the
 * store holds `current` with `now`: a record stays marked only when it is marked now
 * and its object is no longer the one that was written.
 */
export function marksAfterSave(
  written: ProjectGraph,
  before: DirtyMarks,
  current: ProjectGraph,
  now: DirtyMarks,
): DirtyMarks {
  return {
    dirtyScenes: stillChanged(now.dirtyScenes, before.dirtyScenes, written.scenes, current.scenes),
    dirtyChapters: stillChanged(now.dirtyChapters, before.dirtyChapters, written.chapters, current.chapters),
    ...partMarks((mark) => now[mark] && current[kMarkedParts[mark]] !== written[kMarkedParts[mark]]),
  };
}
