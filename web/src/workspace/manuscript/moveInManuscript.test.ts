import { describe, expect, it } from "vitest";
import { manuscriptFixture, outline } from "./testing";
import { moveInList, withChapterMoved, withLooseSceneMoved, withSceneMovedToChapter } from "./moveInManuscript";

describe("moveInList", () => {
  it.each([
    ["a", 1, ["b", "a", "c"]],
    ["b", -1, ["b", "a", "c"]],
    ["c", -1, ["a", "c", "b"]],
    ["a", -1, ["a", "b", "c"]],
    ["c", 1, ["a", "b", "c"]],
    ["x", 1, ["a", "b", "c"]],
  ] as const)("moves %s by %i", (id, delta, expected) => {
    expect(moveInList(["a", "b", "c"], id, delta)).toEqual(expected);
  });

  it("hands back the same list when nothing moves", () => {
    const list = ["a", "b"];
    expect(moveInList(list, "a", -1)).toBe(list);
    expect(moveInList(list, "b", 1)).toBe(list);
  });
});

describe("withChapterMoved and withLooseSceneMoved", () => {
  it.each([
    ["the second chapter up", (g: ReturnType<typeof manuscriptFixture>) => withChapterMoved(g, "ch_b", -1), "ch_b: sc_b", "loose: sc_l1 sc_l2"],
    ["the last loose scene up", (g: ReturnType<typeof manuscriptFixture>) => withLooseSceneMoved(g, "sc_l2", -1), "ch_001: sc_001 sc_a", "loose: sc_l2 sc_l1"],
  ])("moves %s", (_name, move, first, loose) => {
    const moved = outline(move(manuscriptFixture()));
    expect(moved[0]).toBe(first);
    expect(moved.at(-1)).toBe(loose);
  });

  it.each([
    ["first chapter up", (g: ReturnType<typeof manuscriptFixture>) => withChapterMoved(g, "ch_001", -1)],
    ["last chapter down", (g: ReturnType<typeof manuscriptFixture>) => withChapterMoved(g, "ch_b", 1)],
    ["first loose scene up", (g: ReturnType<typeof manuscriptFixture>) => withLooseSceneMoved(g, "sc_l1", -1)],
    ["last loose scene down", (g: ReturnType<typeof manuscriptFixture>) => withLooseSceneMoved(g, "sc_l2", 1)],
  ])("changes nothing moving the %s", (_name, move) => {
    const graph = manuscriptFixture();
    expect(move(graph)).toBe(graph);
  });
});

describe("withSceneMovedToChapter", () => {
  it.each([
    ["a chapter scene to the loose scenes", "sc_001", undefined, ["ch_001: sc_a", "ch_b: sc_b", "loose: sc_l1 sc_l2 sc_001"], undefined],
    ["a loose scene to a chapter's end", "sc_l1", "ch_001", ["ch_001: sc_001 sc_a sc_l1", "ch_b: sc_b", "loose: sc_l2"], "ch_001"],
    ["a scene to its own chapter's end", "sc_001", "ch_001", ["ch_001: sc_a sc_001", "ch_b: sc_b", "loose: sc_l1 sc_l2"], "ch_001"],
    ["a scene to another chapter", "sc_a", "ch_b", ["ch_001: sc_001", "ch_b: sc_b sc_a", "loose: sc_l1 sc_l2"], "ch_b"],
  ])("moves %s", (_name, sceneId, chapterId, expected, storedChapter) => {
    const before = manuscriptFixture();
    const moved = withSceneMovedToChapter(before, sceneId, chapterId);
    expect(outline(moved)).toEqual(expected);
    const scene = moved.scenes.get(sceneId)!;
    expect(scene.chapterId).toBe(storedChapter);
    expect("chapterId" in scene).toBe(storedChapter !== undefined);
    expect(scene.updatedAt).toBe(before.scenes.get(sceneId)!.updatedAt);
    for (const [id, chapter] of moved.chapters) expect(chapter.updatedAt).toBe(before.chapters.get(id)!.updatedAt);
  });
});
