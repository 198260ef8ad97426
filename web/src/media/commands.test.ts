import { afterEach, describe, expect, it } from "vitest";
import { installFakeBridge, type FakeBridge } from "../app/testing";
import {
  deleteProjectMedia,
  importProjectImage,
  inspectProjectMedia,
  mediaAssetSchema,
  readProjectBinary,
  readProjectImagePng,
  regenerateProjectThumbnail,
  replaceProjectImage,
  type MediaAsset,
} from "./index";

let fake: FakeBridge | undefined;
afterEach(() => fake?.remove());

function asset(id: string, extra: Partial<MediaAsset> = {}): MediaAsset {
  return {
    schemaVersion: 1,
    id,
    kind: "image",
    filename: `media-${id}.png`,
    originalFilename: "cat.png",
    relativePath: `media/originals/media-${id}.png`,
    mimeType: "image/png",
    byteSize: 10,
    contentHash: `${id}-0123456789abcdef`,
    tags: [],
    importedAt: "2024-01-02T03:04:05.006Z",
    updatedAt: "2024-01-02T03:04:05.006Z",
    ...extra,
  };
}

const listed = asset("img_a");
const unlisted = asset("img_b", { width: 4, height: 2, aspectRatio: 2 });
const index = { assets: { img_a: listed, img_b: unlisted } };

describe("media commands", () => {
  it.each([
    ["replace_project_image", () => replaceProjectImage("/p", listed, "/x.jpg"), { root: "/p", asset: listed, sourcePath: "/x.jpg" }],
    ["regenerate_project_thumbnail", () => regenerateProjectThumbnail("/p", listed), { root: "/p", asset: listed }],
    ["read_project_binary", () => readProjectBinary("/p", "a.mp3"), { root: "/p", relativePath: "a.mp3" }],
    ["read_project_image_png", () => readProjectImagePng("/p", "a.webp"), { root: "/p", relativePath: "a.webp" }],
    ["delete_project_media", () => deleteProjectMedia("/p", listed), { root: "/p", asset: listed }],
    ["inspect_project_media", () => inspectProjectMedia("/p", index), { root: "/p", assets: [listed, unlisted] }],
    [
      "import_project_image",
      () => importProjectImage("/p", "/x.png", index),
      {
        root: "/p",
        sourcePath: "/x.png",
        existing: [
          { id: "img_a", contentHash: listed.contentHash },
          { id: "img_b", contentHash: unlisted.contentHash },
        ],
      },
    ],
  ])("%s sends its camelCase keys", async (name, call, args) => {
    fake = installFakeBridge((command) => (command === "import_project_image" ? asset("img_new") : null));
    await call();
    expect(fake.calls).toEqual([{ name, args }]);
  });

  it("checks an imported record and drops keys it does not know", async () => {
    fake = installFakeBridge(() => ({ ...asset("img_new"), extra: true }));
    await expect(importProjectImage("/p", "/x.png", { assets: {} })).resolves.toEqual({
      asset: asset("img_new"),
      duplicate: false,
    });
  });

  it.each([
    ["a null optional key", { caption: null }],
    ["a second schema version", { schemaVersion: 2 }],
    ["an absolute path", { relativePath: "/media/x.png" }],
    ["a drive path", { relativePath: "c:media/x.png" }],
    ["a parent step", { relativePath: "media/../x.png" }],
    ["a short hash", { contentHash: "abc" }],
    ["a fractional size", { byteSize: 1.5 }],
    ["another offset", { importedAt: "2024-01-02T03:04:05+01:00" }],
  ])("refuses an imported record with %s", async (_label, change) => {
    fake = installFakeBridge(() => ({ ...asset("img_new"), ...change }));
    await expect(importProjectImage("/p", "/x.png", { assets: {} })).rejects.toThrow();
  });

  it("gives the relative path rule its own message", () => {
    const result = mediaAssetSchema.safeParse(asset("img_x", { relativePath: "\\x.png" }));
    expect(result.success).toBe(false);
    expect(result.error?.issues[0]?.message).toBe("Path must be project-relative");
  });

  it.each([
    ["DUPLICATE:img_b", unlisted],
    ["Import failed: DUPLICATE:img_a", listed],
  ])("turns %s into reuse of a held record", async (text, held) => {
    fake = installFakeBridge(() => {
      throw text;
    });
    await expect(importProjectImage("/p", "/x.png", index)).resolves.toEqual({ asset: held, duplicate: true });
  });

  it.each(["DUPLICATE:img_unknown", "DUPLICATE:img_a-x", "DUPLICATE:constructor", "DUPLICATE:", "Corrupt image: bad"])(
    "passes %s on unchanged",
    async (text) => {
      fake = installFakeBridge(() => {
        throw text;
      });
      await expect(importProjectImage("/p", "/x.png", index)).rejects.toBe(text);
    },
  );

  it("passes the other records through unchecked", async () => {
    const odd = { ...listed, schemaVersion: 7 };
    fake = installFakeBridge(() => odd);
    await expect(replaceProjectImage("/p", listed, "/y.png")).resolves.toEqual(odd);
    await expect(regenerateProjectThumbnail("/p", listed)).resolves.toEqual(odd);
  });
});
