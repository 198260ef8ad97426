// The media index (`media/media-index.json`): every image record of the project under
// its id, and the library's order of them. Records that the order does not list are
// kept: they still take part in duplicate detection and inspection.
import { z } from "zod";
import { UniqueIdList } from "../records";
import { mediaAssetSchema, type MediaAsset } from "./mediaAsset";

export const kMediaIndexPath = "media/media-index.json";

export const mediaIndexSchema = z
  .object({
    schemaVersion: z.literal(1),
    mediaOrder: UniqueIdList,
    assets: z.record(z.string(), mediaAssetSchema),
  })
  .superRefine((index, context) => {
    for (const id of index.mediaOrder) {
      if (!Object.hasOwn(index.assets, id)) {
        context.addIssue({ code: "custom", path: ["mediaOrder"], message: `Missing ordered asset: ${id}` });
      }
    }
  });
export type MediaIndex = z.infer<typeof mediaIndexSchema>;

/** The index of a project without images. */
export function emptyMediaIndex(): MediaIndex {
  return { schemaVersion: 1, mediaOrder: [], assets: {} };
}

/** The records of `mediaOrder` in order; an id without a record is skipped. */
export function orderedAssets(index: MediaIndex): MediaAsset[] {
  const listed: MediaAsset[] = [];
  for (const id of index.mediaOrder) {
    if (Object.hasOwn(index.assets, id)) listed.push(index.assets[id]!);
  }
  return listed;
}

/** The record held under `id`, own keys only (an id such as "constructor" finds nothing inherited). */
export function assetOf(index: MediaIndex, id: string): MediaAsset | undefined {
  return Object.hasOwn(index.assets, id) ? index.assets[id] : undefined;
}

/** `asset` added at the end of the order, or put in place of the record of its id (keeping its place). */
export function withAsset(index: MediaIndex, asset: MediaAsset): MediaIndex {
  const listed = index.mediaOrder.includes(asset.id);
  return {
    ...index,
    mediaOrder: listed ? index.mediaOrder : [...index.mediaOrder, asset.id],
    assets: { ...index.assets, [asset.id]: asset },
  };
}

/** The record of `id` put in place when the index holds it (its place kept); the index unchanged otherwise. */
export function withReplacedAsset(index: MediaIndex, asset: MediaAsset): MediaIndex {
  if (!Object.hasOwn(index.assets, asset.id)) return index;
  return { ...index, assets: { ...index.assets, [asset.id]: asset } };
}

/** `id` taken out of the order and its record out of the assets. */
export function withoutAsset(index: MediaIndex, id: string): MediaIndex {
  const { [id]: _removed, ...assets } = index.assets;
  return { ...index, mediaOrder: index.mediaOrder.filter((listed) => listed !== id), assets };
}
