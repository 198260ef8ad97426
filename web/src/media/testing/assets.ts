// Tiny builders of image records and indexes for tests.
import type { MediaAsset, MediaIndex } from "..";

/** A valid record of `id` with a PNG original; `extra` replaces or adds keys. */
export function testAsset(id: string, extra: Partial<MediaAsset> = {}): MediaAsset {
  return {
    schemaVersion: 1,
    id,
    kind: "image",
    filename: `media-${id}.png`,
    originalFilename: `${id}.png`,
    relativePath: `media/originals/media-${id}.png`,
    thumbnailPath: `media/thumbnails/media-${id}.webp`,
    mimeType: "image/png",
    byteSize: 10,
    width: 40,
    height: 30,
    aspectRatio: 40 / 30,
    contentHash: `${id}-0123456789abcdef`,
    tags: [],
    importedAt: "2024-01-02T03:04:05.006Z",
    updatedAt: "2024-01-02T03:04:05.006Z",
    ...extra,
  };
}

/** An index listing `assets` in their order. */
export function testIndex(...assets: MediaAsset[]): MediaIndex {
  return { schemaVersion: 1, mediaOrder: assets.map((asset) => asset.id), assets: Object.fromEntries(assets.map((a) => [a.id, a])) };
}
