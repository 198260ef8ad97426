import { describe, expect, it } from "vitest";
import { filterLibrary, kAllTags, libraryTags, sortLibrary, type LibraryFilter, type MediaSort } from "./libraryView";
import type { MediaAsset } from "./mediaAsset";
import { testAsset, testIndex } from "./testing";

const dated = (day: number) => `2024-01-${String(day).padStart(2, "0")}T00:00:00.000Z`;
const assets: MediaAsset[] = [
  testAsset("img_1", { title: "Harbour", originalFilename: "b.png", tags: ["sea", "night"], importedAt: dated(2), width: 10, height: 10 }),
  testAsset("img_2", { originalFilename: "Cliff.JPG", tags: ["land"], importedAt: dated(5), width: undefined, height: undefined }),
  testAsset("img_3", { title: "", originalFilename: "apple.webp", tags: ["sea"], importedAt: dated(2), width: 20, height: 5 }),
  testAsset("img_4", { title: "zebra", originalFilename: "a.png", tags: [], importedAt: dated(9), width: 1, height: undefined }),
  testAsset("img_5", { title: "Harbour", originalFilename: "c.png", tags: ["night"], importedAt: dated(1), width: 5, height: 20 }),
];
const index = testIndex(...assets);
const ids = (list: readonly MediaAsset[]) => list.map((asset) => asset.id);
const all: LibraryFilter = { search: "", tag: kAllTags, status: "All images" };

describe("the library's list", () => {
  it("offers each tag of the listed records once, first seen first", () => {
    const unlisted = { ...index, assets: { ...index.assets, img_9: testAsset("img_9", { tags: ["hidden"] }) } };
    expect(libraryTags(unlisted)).toEqual(["sea", "night", "land"]);
  });

  it.each<[string, Partial<LibraryFilter>, string[]]>([
    ["nothing", {}, ["img_1", "img_2", "img_3", "img_4", "img_5"]],
    ["a title ignoring case", { search: "HARB" }, ["img_1", "img_5"]],
    ["a file name", { search: "cliff.jpg" }, ["img_2"]],
    ["across title and file name", { search: "harbour b" }, ["img_1"]],
    ["a file name after an empty title", { search: " apple" }, ["img_3"]],
    ["a tag", { tag: "sea" }, ["img_1", "img_3"]],
    ["unused images", { status: "Unused Images" }, ["img_2", "img_4"]],
    ["missing images", { status: "Missing Images" }, ["img_5"]],
    ["a tag and unused", { tag: "land", status: "Unused Images" }, ["img_2"]],
  ])("filters by %s", (_name, change, expected) => {
    expect(ids(filterLibrary(index, { ...all, ...change }, new Set(["img_2", "img_4"]), new Set(["img_5"])))).toEqual(expected);
  });

  const byCode = (a: string, b: string) => a.localeCompare(b, "en");
  it.each<[MediaSort, string[]]>([
    ["Newest", ["img_4", "img_2", "img_1", "img_3", "img_5"]],
    ["Title", ["img_3", "img_2", "img_1", "img_5", "img_4"]],
    ["Filename", ["img_4", "img_3", "img_1", "img_5", "img_2"]],
    ["Dimensions", ["img_1", "img_3", "img_5", "img_2", "img_4"]],
  ])("sorts by %s, ties in library order, unknown sizes last", (sort, expected) => {
    expect(ids(sortLibrary(assets, sort, byCode))).toEqual(expected);
  });
});
