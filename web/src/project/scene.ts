// One scene record: its document, statistics and links.
import { z } from "zod";
import { hasOnlyKeys, isObject, isPlainRichTextNode, newSceneDocument, RichTextDocument, RichTextNode } from "../document";
import { IsoTimestamp, isUniqueIdList, UniqueIdList } from "../records";
import { isCount, isNonEmptyString, isOptionalString, isStringList, isTimestamp } from "./plainValues";
import { validated } from "./validation";

export const SceneStatus = z.enum(["idea", "draft", "revised", "final"]);
export type SceneStatus = z.infer<typeof SceneStatus>;

export const SceneMediaLinks = z
  .object({
    mediaIds: UniqueIdList,
    primaryMediaId: z.string().optional(),
  })
  .refine((links) => links.primaryMediaId === undefined || links.mediaIds.includes(links.primaryMediaId), {
    message: "Primary media must be attached",
    path: ["primaryMediaId"],
  });
export type SceneMediaLinks = z.infer<typeof SceneMediaLinks>;

export const SceneWorldLinks = z.object({
  characterIds: UniqueIdList,
  locationIds: UniqueIdList,
  loreIds: UniqueIdList,
  magicIds: UniqueIdList,
});
export type SceneWorldLinks = z.infer<typeof SceneWorldLinks>;

export function emptySceneWorldLinks(): SceneWorldLinks {
  return { characterIds: [], locationIds: [], loreIds: [], magicIds: [] };
}

export const SceneStatistics = z.object({
  wordCount: z.number().int().min(0),
  characterCount: z.number().int().min(0),
});
export type SceneStatistics = z.infer<typeof SceneStatistics>;

export const Scene = z.object({
  schemaVersion: z.literal(5),
  id: z.string().min(1),
  chapterId: z.string().optional(),
  title: z.string().min(1),
  synopsis: z.string().optional(),
  status: SceneStatus,
  tags: z.array(z.string()),
  media: SceneMediaLinks,
  world: SceneWorldLinks,
  content: RichTextNode.refine((node) => node.type === "doc", { message: "TipTap root must be a doc" }),
  notes: RichTextDocument.optional(),
  statistics: SceneStatistics,
  createdAt: IsoTimestamp,
  updatedAt: IsoTimestamp,
});
export type Scene = z.infer<typeof Scene>;

const kSceneKeys = new Set(Object.keys(Scene.shape));
const kMediaKeys = new Set(["mediaIds", "primaryMediaId"]);
const kWorldKeyList = Object.keys(SceneWorldLinks.shape);
const kWorldKeys = new Set(kWorldKeyList);
const kStatisticsKeys = new Set(Object.keys(SceneStatistics.shape));
const kSceneStatuses = new Set<unknown>(SceneStatus.options);

const isDocument = (value: unknown) => isPlainRichTextNode(value) && value.type === "doc";

/**
 * Whether `value` is a scene record that `Scene` accepts and reads back as it stands
 * (every key known, present where required, of its kind). A long manuscript opens
 * thousands of them, so the common case is checked in one pass without building a
 * copy; false says nothing about validity, and the schema decides then.
 */
function isPlainScene(value: unknown): value is Scene {
  if (!isObject(value) || !hasOnlyKeys(value, kSceneKeys)) return false;
  const { media, world, statistics } = value;
  return (
    value.schemaVersion === 5 &&
    isNonEmptyString(value.id) &&
    isOptionalString(value.chapterId) &&
    isNonEmptyString(value.title) &&
    isOptionalString(value.synopsis) &&
    kSceneStatuses.has(value.status) &&
    isStringList(value.tags) &&
    isObject(media) &&
    hasOnlyKeys(media, kMediaKeys) &&
    isUniqueIdList(media.mediaIds) &&
    (media.primaryMediaId === undefined ||
      (typeof media.primaryMediaId === "string" && media.mediaIds.includes(media.primaryMediaId))) &&
    isObject(world) &&
    hasOnlyKeys(world, kWorldKeys) &&
    kWorldKeyList.every((key) => isUniqueIdList(world[key])) &&
    isDocument(value.content) &&
    (value.notes === undefined || isDocument(value.notes)) &&
    isObject(statistics) &&
    hasOnlyKeys(statistics, kStatisticsKeys) &&
    isCount(statistics.wordCount) &&
    isCount(statistics.characterCount) &&
    isTimestamp(value.createdAt) &&
    isTimestamp(value.updatedAt)
  );
}

/**
 * `json` read as a scene record, exactly as `validated(Scene, json)` reads it: a
 * record already in the schema's form is taken as it is (keys in its own order),
 * anything else goes through the schema, whose error is thrown.
 */
export function readScene(json: unknown): Scene {
  return isPlainScene(json) ? json : validated(Scene, json);
}

/** A new empty draft scene in `chapterId` (a loose scene when undefined), made at `at`. */
export function newScene(id: string, chapterId: string | undefined, title: string, at: string): Scene {
  return {
    schemaVersion: 5,
    id,
    ...(chapterId === undefined ? {} : { chapterId }),
    title,
    status: "draft",
    tags: [],
    media: { mediaIds: [] },
    world: emptySceneWorldLinks(),
    content: newSceneDocument(),
    statistics: { wordCount: 0, characterCount: 0 },
    createdAt: at,
    updatedAt: at,
  };
}

/** The project-relative path of a scene's file: its id unchanged. */
export function scenePath(id: string): string {
  return `manuscript/scenes/scene-${id}.json`;
}
