import { describe, expect, it } from "vitest";
import { mediaAssetSchema } from "./mediaAsset";
import { emptyMediaIndex, mediaIndexSchema, orderedAssets, withAsset, withoutAsset, withReplacedAsset } from "./mediaIndex";
import { testAsset, testIndex } from "./testing";

const messages = (result: { success: boolean; error?: { issues: Array<{ message: string; path: PropertyKey[] }> } }) =>
  result.error?.issues.map((issue) => issue.message) ?? [];

describe("mediaAssetSchema", () => {
  const without = (key: keyof ReturnType<typeof testAsset>) => {
    const { [key]: _gone, ...rest } = testAsset("img_a");
    return rest;
  };

  it.each<[string, Record<string, unknown>]>([
    ["every key", testAsset("img_a", { title: "", caption: "c", altText: "", credit: "", sourceNotes: "", tags: ["x", "x"] })],
    ["no optional key", without("thumbnailPath")],
    ["no dimensions", { ...testAsset("img_a"), width: undefined, height: undefined, aspectRatio: undefined }],
    ["a jpeg", testAsset("img_a", { mimeType: "image/jpeg" })],
    ["a webp", testAsset("img_a", { mimeType: "image/webp" })],
    ["a nested relative path", testAsset("img_a", { relativePath: "media/./originals/x.png" })],
    ["a timestamp without fraction", testAsset("img_a", { importedAt: "2024-01-02T03:04:05Z" })],
  ])("accepts %s", (_name, record) => {
    expect(mediaAssetSchema.safeParse(record).success).toBe(true);
  });

  it.each<[string, Record<string, unknown>]>([
    ["schemaVersion 2", { schemaVersion: 2 }],
    ["an empty id", { id: "" }],
    ["another kind", { kind: "video" }],
    ["an empty filename", { filename: "" }],
    ["an empty original name", { originalFilename: "" }],
    ["an empty thumbnail path", { thumbnailPath: "" }],
    ["a gif", { mimeType: "image/gif" }],
    ["a zero size", { byteSize: 0 }],
    ["a fractional size", { byteSize: 2.5 }],
    ["a zero width", { width: 0 }],
    ["a negative height", { height: -3 }],
    ["a zero aspect ratio", { aspectRatio: 0 }],
    ["a short hash", { contentHash: "0123456789abcde" }],
    ["a number title", { title: 3 }],
    ["a tag that is not text", { tags: ["a", 1] }],
    ["an offset timestamp", { updatedAt: "2024-01-02T03:04:05.006+01:00" }],
    ...(["thumbnailPath", "width", "height", "aspectRatio", "title", "caption", "altText", "credit", "sourceNotes"] as const).map(
      (key): [string, Record<string, unknown>] => [`a null ${key}`, { [key]: null }],
    ),
  ])("refuses %s", (_name, change) => {
    expect(mediaAssetSchema.safeParse({ ...testAsset("img_a"), ...change }).success).toBe(false);
  });

  it.each(["schemaVersion", "id", "kind", "filename", "originalFilename", "relativePath", "mimeType", "byteSize", "contentHash", "tags", "importedAt", "updatedAt"] as const)(
    "requires %s",
    (key) => {
      expect(mediaAssetSchema.safeParse(without(key)).success).toBe(false);
    },
  );

  it.each([
    ["C:/media/x.png", false],
    ["c:media/x.png", false],
    ["/media/x.png", false],
    ["\\media\\x.png", false],
    ["media/../x.png", false],
    ["media/x..png", false],
    ["..", false],
    ["media/originals/x.png", true],
    ["media\\originals\\x.png", true],
    ["media/c:x.png", true],
  ])("takes %s as project-relative: %s", (relativePath, valid) => {
    const result = mediaAssetSchema.safeParse(testAsset("img_a", { relativePath }));
    expect(result.success).toBe(valid);
    if (!valid) expect(messages(result)).toEqual(["Path must be project-relative"]);
  });

  it("drops keys it does not know", () => {
    expect(mediaAssetSchema.parse({ ...testAsset("img_a"), future: 1 })).toEqual(testAsset("img_a"));
  });
});

describe("mediaIndexSchema", () => {
  const a = testAsset("img_a");
  const b = testAsset("img_b");

  it.each<[string, unknown]>([
    ["the empty index", emptyMediaIndex()],
    ["two listed records", testIndex(a, b)],
    ["a record the order does not list", { schemaVersion: 1, mediaOrder: ["img_a"], assets: { img_a: a, img_b: b } }],
  ])("accepts %s", (_name, index) => {
    expect(mediaIndexSchema.safeParse(index).success).toBe(true);
  });

  it.each<[string, unknown, string[]]>([
    ["an id listed twice", { schemaVersion: 1, mediaOrder: ["img_a", "img_a"], assets: { img_a: a } }, ["Duplicate IDs"]],
    ["an empty id", { schemaVersion: 1, mediaOrder: [""], assets: {} }, ["Too small: expected string to have >=1 characters", "Missing ordered asset: "]],
    [
      "two missing ids",
      { schemaVersion: 1, mediaOrder: ["img_a", "img_x", "img_y"], assets: { img_a: a } },
      ["Missing ordered asset: img_x", "Missing ordered asset: img_y"],
    ],
    ["an inherited name", { schemaVersion: 1, mediaOrder: ["constructor"], assets: {} }, ["Missing ordered asset: constructor"]],
  ])("refuses %s", (_name, index, expected) => {
    expect(messages(mediaIndexSchema.safeParse(index))).toEqual(expected);
  });

  it.each<[string, unknown]>([
    ["schemaVersion 2", { ...testIndex(a), schemaVersion: 2 }],
    ["a null caption", testIndex({ ...a, caption: null } as never)],
    ["no assets", { schemaVersion: 1, mediaOrder: [] }],
  ])("refuses %s", (_name, index) => {
    expect(mediaIndexSchema.safeParse(index).success).toBe(false);
  });

  it("drops unknown keys of the index and of its records", () => {
    const read = mediaIndexSchema.parse({ ...testIndex({ ...a, extra: 1 } as never), extra: true });
    expect(read).toEqual(testIndex(a));
  });
});

describe("index changes", () => {
  const a = testAsset("img_a");
  const b = testAsset("img_b");

  it("appends a new record, keeps a known one in its place, and removes one whole", () => {
    const two = withAsset(withAsset(emptyMediaIndex(), a), b);
    expect(two.mediaOrder).toEqual(["img_a", "img_b"]);
    const retitled = withAsset(two, { ...a, title: "New" });
    expect(retitled.mediaOrder).toEqual(["img_a", "img_b"]);
    expect(orderedAssets(retitled).map((asset) => asset.title)).toEqual(["New", undefined]);
    expect(withoutAsset(two, "img_a")).toEqual(testIndex(b));
  });

  it("replaces only a record it holds", () => {
    const index = testIndex(a);
    expect(withReplacedAsset(index, b)).toBe(index);
    expect(withReplacedAsset(index, { ...a, byteSize: 99 }).assets.img_a?.byteSize).toBe(99);
  });

  it("skips an ordered id without a record", () => {
    expect(orderedAssets({ schemaVersion: 1, mediaOrder: ["img_x", "img_a"], assets: { img_a: a } })).toEqual([a]);
  });
});
