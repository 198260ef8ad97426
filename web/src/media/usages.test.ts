import { describe, expect, it } from "vitest";
import { testAsset, testIndex } from "./testing";
import { deletionQuestion, sceneMediaUsages, unusedMediaIds, usageSummary, type MediaUsage } from "./usages";

const scene = (title: string, mediaIds: string[], primaryMediaId?: string) => ({
  title,
  media: primaryMediaId === undefined ? { mediaIds } : { mediaIds, primaryMediaId },
});

const scenes = new Map([
  ["sc_b", scene("Second", ["img_b", "img_a"], "img_a")],
  ["sc_a", scene("First", ["img_a"])],
  ["sc_c", scene("Third", [])],
]);

describe("usages", () => {
  it("lists the unused ids in the library's order, whatever else refers to them", () => {
    const index = testIndex(testAsset("img_c"), testAsset("img_a"), testAsset("img_d"), testAsset("img_b"));
    expect(unusedMediaIds(index, scenes.values())).toEqual(["img_c", "img_d"]);
    expect(unusedMediaIds(index, [])).toEqual(["img_c", "img_a", "img_d", "img_b"]);
  });

  it("gives one scene usage per scene in the map's order, with its role", () => {
    expect(sceneMediaUsages({ scenes }, "img_a")).toEqual([
      { type: "scene", entityId: "sc_b", displayName: "Second", role: "primary" },
      { type: "scene", entityId: "sc_a", displayName: "First", role: "attachment" },
    ]);
    expect(sceneMediaUsages({ scenes }, "img_z")).toEqual([]);
  });

  const usages: MediaUsage[] = [
    { type: "scene", entityId: "sc_a", displayName: "First", role: "primary" },
    { type: "layout", entityId: "layout_1", displayName: "Book page placement", role: "page-image" },
    { type: "chapter-opening", entityId: "ch_1", displayName: "Chapter 1 Opening — Dawn", role: "chapter-opening" },
  ];

  it("asks about deletion with every usage on its own line", () => {
    expect(deletionQuestion(usages)).toBe(
      "This image is used in:\n" +
        "• Scene: First — primary\n" +
        "• Book layout: Book page placement — page-image\n" +
        "• Chapter opening: Chapter 1 Opening — Dawn — chapter-opening\n" +
        "\n" +
        "Delete from Project? This removes all scene references and both image files.",
    );
    expect(deletionQuestion([])).toBe("Delete from Project? This removes all scene references and both image files.");
  });

  it("sums usages up for a card", () => {
    expect(usageSummary(usages.slice(0, 2))).toBe("First (primary), Book page placement (page-image)");
    expect(usageSummary([])).toBe("Not used");
  });
});
