import { describe, expect, it } from "vitest";
import { studyOutline } from "./studyOutline";

const chapter = (id: string, sceneOrder: string[]) => [id, { id, title: `Chapter ${id}`, sceneOrder }] as const;
const scene = (id: string) => [id, { id, title: `Scene ${id}` }] as const;

function graph(chapterOrder: string[], looseSceneOrder: string[]) {
  return {
    manifest: { manuscript: { chapterOrder, looseSceneOrder } },
    chapters: new Map([chapter("c1", ["a", "gone", "b"]), chapter("c2", [])]),
    scenes: new Map([scene("a"), scene("b"), scene("l1")]),
  } as unknown as Parameters<typeof studyOutline>[0];
}

describe("the Study's outline", () => {
  it("lists existing chapters in order with their existing scenes, then the loose scenes", () => {
    expect(studyOutline(graph(["c2", "missing", "c1"], ["l1", "gone"]))).toEqual([
      { id: "c2", title: "Chapter c2", scenes: [] },
      { id: "c1", title: "Chapter c1", scenes: [{ id: "a", title: "Scene a" }, { id: "b", title: "Scene b" }] },
      { id: "loose-scenes", title: "Loose Scenes", scenes: [{ id: "l1", title: "Scene l1" }] },
    ]);
  });

  it("has no loose entry without loose scenes", () => {
    expect(studyOutline(graph(["c1"], ["gone"])).map((entry) => entry.id)).toEqual(["c1"]);
  });
});
