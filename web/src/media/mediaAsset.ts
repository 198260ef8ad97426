// The record of one library image as the native side writes it and the media index
// keeps it. Unknown keys are dropped; an optional key must be absent, never null.
import { z } from "zod";
import { IsoTimestamp } from "../records";

const kNotProjectRelative = /^[A-Za-z]:|^[/\\]|\.\./;

/** A project-relative path as records hold it: no drive, no leading separator, no "..". */
export const ProjectRelativePath = z
  .string()
  .min(1)
  .refine((path) => !kNotProjectRelative.test(path), { message: "Path must be project-relative" });

export const mediaAssetSchema = z.object({
  schemaVersion: z.literal(1),
  id: z.string().min(1),
  kind: z.literal("image"),
  filename: z.string().min(1),
  originalFilename: z.string().min(1),
  relativePath: ProjectRelativePath,
  thumbnailPath: z.string().min(1).optional(),
  mimeType: z.enum(["image/png", "image/jpeg", "image/webp"]),
  byteSize: z.number().int().positive(),
  width: z.number().int().positive().optional(),
  height: z.number().int().positive().optional(),
  aspectRatio: z.number().positive().optional(),
  contentHash: z.string().min(16),
  title: z.string().optional(),
  caption: z.string().optional(),
  altText: z.string().optional(),
  credit: z.string().optional(),
  sourceNotes: z.string().optional(),
  tags: z.array(z.string()),
  importedAt: IsoTimestamp,
  updatedAt: IsoTimestamp,
});
export type MediaAsset = z.infer<typeof mediaAssetSchema>;

/** What `inspect_project_media` found. */
export interface MediaInspection {
  /** Ids of the records whose original is missing, in the order sent. */
  readonly missingOriginals: string[];
  /** Ids of the records that name a thumbnail that is missing. */
  readonly missingThumbnails: string[];
  /** "media/originals/{name}" of each file that no record names, in listing order. */
  readonly unindexedFiles: string[];
}

/** The part of the media index that the commands send: every record, listed or not. */
export interface MediaAssets {
  readonly assets: Readonly<Record<string, MediaAsset>>;
}
