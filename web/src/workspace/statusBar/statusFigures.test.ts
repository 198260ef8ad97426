import { describe, expect, it } from "vitest";
import type { ProjectGraph } from "../../project";
import { manuscriptFixture } from "../manuscript/testing";
import { chapterWords, spreadText } from "./statusFigures";

/** The fixture with word counts: sc_001 1000, sc_a 234, sc_b 5, sc_l1 20000, sc_l2 7. */
function counted(): ProjectGraph {
  const graph = manuscriptFixture();
  const words: Record<string, number> = { sc_001: 1000, sc_a: 234, sc_b: 5, sc_l1: 20000, sc_l2: 7 };
  const scenes = new Map(graph.scenes);
  for (const [id, scene] of scenes) scenes.set(id, { ...scene, statistics: { wordCount: words[id]!, characterCount: 0 } });
  return { ...graph, scenes };
}

describe("chapterWords", () => {
  it.each([
    ["a chapter scene's chapter", "ch_001", 1234],
    ["a loose scene's (none)", undefined, 0],
    ["a chapter that is gone", "ch_gone", 0],
  ])("counts %s", (_name, chapterId, words) => {
    expect(chapterWords(counted(), chapterId)).toBe(words);
  });
});

describe("spreadText", () => {
  it.each([
    [0, 0, "1/0"],
    [4, 12, "5/12"],
  ])("shows spread %i of %i as %s", (index, count, text) => {
    expect(spreadText(index, count)).toBe(text);
  });
});
