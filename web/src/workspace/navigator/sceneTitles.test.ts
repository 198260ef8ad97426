import { describe, expect, it } from "vitest";
import { createProjectStore, type ProjectStore } from "../../project";
import { withNewScene, withSceneDeleted } from "../manuscript";
import { kAt, manuscriptFixture } from "../manuscript/testing";
import { sceneTitlesSelector } from "./sceneTitles";

const doc = (text: string) => ({ type: "doc", content: [{ type: "paragraph", content: [{ type: "text", text }] }] });

function opened() {
  const store = createProjectStore({ writeProjectFile: async () => {}, atomicWriteProjectRecords: async () => {} });
  store.getState().open(manuscriptFixture());
  const select = sceneTitlesSelector();
  return { store, titles: () => select(store.getState()) };
}

const graphOf = (store: ProjectStore) => store.getState().graph!;

describe("the navigator's scene titles", () => {
  it.each<[string, (store: ProjectStore) => void]>([
    ["typing in a scene", (s) => s.getState().updateContent("sc_a", doc("The ferry"))],
    ["a scene's other fields", (s) => s.getState().updateScene("sc_b", { synopsis: "Crossing" })],
    ["choosing another scene", (s) => s.getState().updateSession({ activeSceneId: "sc_b" })],
  ])("stay the same Map through %s", (_name, change) => {
    const { store, titles } = opened();
    const before = titles();
    change(store);
    expect(titles()).toBe(before);
  });

  it.each<[string, (store: ProjectStore) => void]>([
    ["a rename", (s) => s.getState().updateScene("sc_a", { title: "The Ferry" })],
    ["a new scene", (s) => s.getState().setGraph(withNewScene(graphOf(s), "ch_b", kAt, "sc_new"))],
    [
      "a deleted scene and a new one, so that the count stays",
      (s) => s.getState().setGraph(withNewScene(withSceneDeleted(graphOf(s), "sc_l2")!.graph, undefined, kAt, "sc_l3")),
    ],
  ])("follow %s", (_name, change) => {
    const { store, titles } = opened();
    const before = titles();
    change(store);
    expect(titles()).not.toBe(before);
    expect(titles()).toEqual(new Map(Array.from(graphOf(store).scenes, ([id, scene]) => [id, scene.title])));
  });

  it("follow a rename between key presses in other scenes, and after more scenes typed in than one overlay holds", () => {
    const { store, titles } = opened();
    let graph = graphOf(store);
    for (let i = 0; i < 40; i++) graph = withNewScene(graph, "ch_b", kAt, `sc_more_${i}`);
    store.getState().open(graph);
    const ids = [...graph.scenes.keys()];
    const first = titles();
    store.getState().updateContent(ids[1]!, doc("Rain"));
    expect(titles()).toBe(first);
    store.getState().updateScene(ids[0]!, { title: "Renamed" });
    const renamed = titles();
    expect(renamed?.get(ids[0]!)).toBe("Renamed");
    for (const id of ids) store.getState().updateContent(id, doc(`Key in ${id}`));
    expect(titles()).toBe(renamed);
    store.getState().updateScene(ids.at(-1)!, { title: "Last" });
    expect(titles()).toEqual(new Map(Array.from(graphOf(store).scenes, ([id, scene]) => [id, scene.title])));
  });

  it("are undefined without a project", () => {
    const { store, titles } = opened();
    titles();
    store.getState().close();
    expect(titles()).toBeUndefined();
  });
});
