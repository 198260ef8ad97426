import { describe, expect, it } from "vitest";
import type { ProjectGraph } from "../../project";
import { manuscriptFixture } from "../manuscript/testing";
import { spreadText, statusFigures } from "./statusFigures";

/** The fixture with word counts: sc_001 1000, sc_a 234, sc_b 5, sc_l1 20000, sc_l2 7. */
function counted(): ProjectGraph {
  const graph = manuscriptFixture();
  const words: Record<string, number> = { sc_001: 1000, sc_a: 234, sc_b: 5, sc_l1: 20000, sc_l2: 7 };
  const scenes = new Map(graph.scenes);
  for (const [id, scene] of scenes) scenes.set(id, { ...scene, statistics: { wordCount: words[id]!, characterCount: 0 } });
  return { ...graph, scenes };
}

describe("statusFigures", () => {
  it.each([
    ["a chapter scene", "sc_a", { sceneWords: 234, chapterWords: 1234, projectWords: 21246 }],
    ["a loose scene", "sc_l1", { sceneWords: 20000, chapterWords: 0, projectWords: 21246 }],
  ])("counts %s", (_name, id, figures) => {
    const graph = counted();
    expect(statusFigures(graph, graph.scenes.get(id)!)).toEqual(figures);
  });

  it("counts 0 for the chapter of a scene whose chapter is gone", () => {
    const graph = counted();
    expect(statusFigures(graph, { ...graph.scenes.get("sc_a")!, chapterId: "ch_gone" }).chapterWords).toBe(0);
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
