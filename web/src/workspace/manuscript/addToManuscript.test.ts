import { describe, expect, it } from "vitest";
import { newProjectGraph } from "../../project";
import { withNewChapter, withNewScene } from "./addToManuscript";

const at = "2025-03-01T09:30:00.000Z";

describe("withNewChapter", () => {
  it("numbers the chapter after those in the order and expands it", () => {
    const graph = withNewChapter(newProjectGraph("/p", "Book"), at, "ch_x");
    expect(graph.manifest.manuscript.chapterOrder).toEqual(["ch_001", "ch_x"]);
    expect(graph.chapters.get("ch_x")).toMatchObject({ title: "Chapter 2", sceneOrder: [], createdAt: at });
    expect(graph.session.expandedChapterIds).toEqual(["ch_001", "ch_x"]);
  });
});

describe("withNewScene", () => {
  it.each([
    ["a chapter", "ch_001", ["sc_001", "sc_x"], []],
    ["the loose scenes", undefined, ["sc_001"], ["sc_x"]],
    ["the loose scenes for an unknown chapter", "ch_gone", ["sc_001"], ["sc_x"]],
  ])("adds to %s and makes it active", (_name, chapterId, chapterScenes, looseScenes) => {
    const before = newProjectGraph("/p", "Book");
    const graph = withNewScene(before, chapterId, at, "sc_x");
    expect(graph.chapters.get("ch_001")!.sceneOrder).toEqual(chapterScenes);
    expect(graph.manifest.manuscript.looseSceneOrder).toEqual(looseScenes);
    expect(graph.session.activeSceneId).toBe("sc_x");
    expect(graph.session.expandedChapterIds).toEqual(before.session.expandedChapterIds);
    const scene = graph.scenes.get("sc_x")!;
    expect(scene).toMatchObject({ title: "New Scene", status: "draft", statistics: { wordCount: 0, characterCount: 0 } });
    expect("chapterId" in scene).toBe(chapterScenes.includes("sc_x"));
  });
});
