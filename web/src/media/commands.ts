// Typed wrappers of the native media commands. Only the import adds handling of its
// own (a duplicate becomes reuse of the held image); every other failure rejects with
// the command's text, which the caller shows after the name of its operation.
import { invoke } from "../app";
import { mediaAssetSchema, type MediaAsset, type MediaAssets, type MediaInspection } from "./mediaAsset";

const kDuplicate = /DUPLICATE:([A-Za-z0-9_-]+)/;

export interface ImportedImage {
  readonly asset: MediaAsset;
  /** True when the picture was already in the library and `asset` is its record. */
  readonly duplicate: boolean;
}

/**
 * Imports the image at `sourcePath`, checked against every record of `index` (listed or
 * not) so that the same content is never stored twice. A new record is checked with
 * `mediaAssetSchema` (throws a ZodError when it fails); a duplicate of a record the
 * index holds resolves with that record and `duplicate` true. Any other failure, and a
 * duplicate whose id the index lacks, rejects with the command's text unchanged.
 */
export async function importProjectImage(root: string, sourcePath: string, index: MediaAssets): Promise<ImportedImage> {
  const existing = Object.values(index.assets).map(({ id, contentHash }) => ({ id, contentHash }));
  let result: unknown;
  try {
    result = await invoke<unknown>("import_project_image", { root, sourcePath, existing });
  } catch (failure) {
    const id = typeof failure === "string" ? kDuplicate.exec(failure)?.[1] : undefined;
    // Own keys only: an id such as "constructor" must not find something inherited.
    if (id !== undefined && Object.hasOwn(index.assets, id)) return { asset: index.assets[id]!, duplicate: true };
    throw failure;
  }
  return { asset: mediaAssetSchema.parse(result), duplicate: false };
}

/** Puts the image at `sourcePath` in place of `asset`'s original; the record as answered. */
export function replaceProjectImage(root: string, asset: MediaAsset, sourcePath: string): Promise<MediaAsset> {
  return invoke<MediaAsset>("replace_project_image", { root, asset, sourcePath });
}

/** Rebuilds the thumbnail from the original; the record as answered. */
export function regenerateProjectThumbnail(root: string, asset: MediaAsset): Promise<MediaAsset> {
  return invoke<MediaAsset>("regenerate_project_thumbnail", { root, asset });
}

/** A project file's bytes in base64. Rejects with "Could not read project asset …". */
export function readProjectBinary(root: string, relativePath: string): Promise<string> {
  return invoke<string>("read_project_binary", { root, relativePath });
}

/** A project image converted to PNG, in base64. */
export function readProjectImagePng(root: string, relativePath: string): Promise<string> {
  return invoke<string>("read_project_image_png", { root, relativePath });
}

/** Removes the image's original and thumbnail from the disk (the record stays the caller's). */
export async function deleteProjectMedia(root: string, asset: MediaAsset): Promise<void> {
  await invoke<null>("delete_project_media", { root, asset });
}

/** Compares every record of `index` (listed or not) with the media folders. */
export function inspectProjectMedia(root: string, index: MediaAssets): Promise<MediaInspection> {
  return invoke<MediaInspection>("inspect_project_media", { root, assets: Object.values(index.assets) });
}
