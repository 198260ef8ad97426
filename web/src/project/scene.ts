// One scene record: its document, statistics and links.
import { z } from "zod";
import { newSceneDocument, RichTextDocument, RichTextNode } from "../document";
import { IsoTimestamp, UniqueIdList } from "../records";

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
