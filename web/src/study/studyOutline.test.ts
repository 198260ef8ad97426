import { describe, expect, it } from "vitest";
import { neighbourScene } from "./studyOutline";

const outline = [
  { id: "ch_1", title: "One", scenes: [{ id: "a", title: "A" }, { id: "b", title: "B" }] },
  { id: "ch_2", title: "Two", scenes: [] },
  { id: "ch_3", title: "Three", scenes: [{ id: "c", title: "C" }] },
  { id: "loose-scenes", title: "Loose Scenes", scenes: [{ id: "l1", title: "L1" }, { id: "l2", title: "L2" }] },
];

describe("Ctrl+Up and Ctrl+Down", () => {
  it.each([
    ["a", -1, "a"],
    ["a", 1, "b"],
    ["b", 1, "c"],
    ["c", -1, "b"],
    ["c", 1, "l1"],
    ["l1", -1, "c"],
    ["l2", 1, "l2"],
    ["missing", 1, "a"],
  ] as const)("from %s by %i reaches %s", (from, step, expected) => {
    expect(neighbourScene(outline, from, step)).toBe(expected);
  });

  it("find nothing in an outline without scenes", () => {
    expect(neighbourScene([{ id: "ch_2", title: "Two", scenes: [] }], "a", 1)).toBeNull();
  });
});
