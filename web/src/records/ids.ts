// Record identifiers and the id lists that records hold.
import { z } from "zod";

/** Prefixes of ids made by `newId`, by kind of record. */
export const kIdPrefixes = {
  chapter: "ch",
  scene: "sc",
  map: "map",
  layer: "layer",
  marker: "marker",
  label: "label",
  layout: "layout",
  margin: "margin",
  field: "field",
  deskNote: "desk_note",
  character: "char",
  location: "loc",
  lore: "lore",
  magic: "mag",
} as const;

/** Prefixes of ids that take the UUID without its hyphens (`newCompactId`). */
export const kCompactIdPrefixes = {
  archiveItem: "archive",
  memory: "memory",
  storyThread: "thread",
  foundDocument: "found",
  timelineEvent: "event",
} as const;

/** The first chapter and scene of a new project. */
export const kFirstChapterId = "ch_001";
export const kFirstSceneId = "sc_001";

/** A random UUID in its hyphenated lower-case form (a project id, a challenge id). */
export function newUuid(): string {
  return crypto.randomUUID();
}

/**
 * `prefix`, "_" and a random hyphenated UUID, such as "sc_3f0c…". The existing ids are
 * accepted for the callers' convenience and not consulted: a UUID does not repeat.
 */
export function newId(prefix: string, _existingIds?: Iterable<string>): string {
  return `${prefix}_${newUuid()}`;
}

/** `prefix`, "_" and a random UUID without hyphens. */
export function newCompactId(prefix: string): string {
  return `${prefix}_${newUuid().replaceAll("-", "")}`;
}

function hasNoRepeats(ids: readonly string[]): boolean {
  return new Set(ids).size === ids.length;
}

/** Whether `value` is what `UniqueIdList` accepts: a list of non-empty strings, none twice. */
export function isUniqueIdList(value: unknown): value is string[] {
  if (!Array.isArray(value)) return false;
  // An indexed loop, not every(): a hole in the list must count as a missing id.
  for (let index = 0; index < value.length; index++) {
    const id: unknown = value[index];
    if (typeof id !== "string" || id.length === 0) return false;
  }
  return hasNoRepeats(value);
}

/** A list of non-empty ids in which no id appears twice ("Duplicate IDs"). */
export const UniqueIdList = z.array(z.string().min(1)).refine(hasNoRepeats, { message: "Duplicate IDs" });
export type UniqueIdList = z.infer<typeof UniqueIdList>;
