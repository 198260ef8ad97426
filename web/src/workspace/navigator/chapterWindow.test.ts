import { describe, expect, it } from "vitest";
import { chapterHeights, chaptersInView, kEstimatedRowHeight } from "./chapterWindow";

describe("chaptersInView", () => {
  // Four blocks of 100 px with 10 px between them: 0-100, 110-210, 220-320, 330-430.
  const heights = [100, 100, 100, 100];
  it.each([
    ["the top", 0, 50, 0, 1],
    ["a view over a gap", 100, 110, 1, 1],
    ["two blocks, touching the second's top edge", 50, 111, 0, 2],
    ["a bottom edge is not in view", 210, 330, 2, 3],
    ["everything", -500, 5000, 0, 4],
    ["below the last", 431, 900, 4, 4],
    ["above the first", -300, -10, 0, 0],
  ])("%s", (_, top, bottom, first, end) => {
    expect(chaptersInView(heights, 10, top, bottom)).toEqual({ first, end });
  });

  it("draws nothing of an empty list", () => {
    expect(chaptersInView([], 6, 0, 800)).toEqual({ first: 0, end: 0 });
  });
});

describe("chapterHeights", () => {
  it("estimates by the row before any measure, then by blocks alike, then by the mean row", () => {
    const ids = ["a", "b", "c", "d"];
    expect(chapterHeights([1, 7, 7, 3], ids, new Map())).toEqual([1, 7, 7, 3].map((rows) => rows * kEstimatedRowHeight));
    // "a" measured with 7 rows but now shows 1 (folded): its measure no longer stands.
    const measured = new Map([
      ["a", { rows: 7, height: 280 }],
      ["b", { rows: 7, height: 266 }],
      ["z", { rows: 1, height: 26 }],
    ]);
    const perRow = (280 + 266 + 26) / 15;
    expect(chapterHeights([1, 7, 7, 3], ids, measured)).toEqual([26, 266, 273, 3 * perRow]);
  });
});
