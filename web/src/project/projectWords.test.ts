import { describe, expect, it } from "vitest";
import type { RichTextNode } from "../document";
import { newChapter } from "./chapter";
import { wordTotals, type ProjectGraph } from "./graph";
import { newProjectGraph } from "./newProject";
import { newScene } from "./scene";
import { createProjectStore } from "./store";

const at = "2026-01-01T00:00:00.000Z";
const words = (n: number): RichTextNode => ({
  type: "doc",
  content: [{ type: "paragraph", content: [{ type: "text", text: Array.from({ length: n }, () => "word").join(" ") }] }],
});

/**
 * Three chapters of three scenes, two loose scenes, one scene no order names and, as
 * a graph that skipped the integrity check may have, one scene listed twice.
 */
function novel(): ProjectGraph {
  const base = newProjectGraph("/p", "Book");
  const chapters = ["c1", "c2", "c3"].map((id, c) =>
    newChapter(id, `Chapter ${c}`, [0, 1, 2].map((s) => `s${c}${s}`), at),
  );
  chapters[2] = { ...chapters[2]!, sceneOrder: [...chapters[2]!.sceneOrder, "s00"] };
  const scenes = [
    ...chapters.flatMap((chapter) => chapter.sceneOrder.map((id) => newScene(id, chapter.id, id, at))),
    newScene("loose1", undefined, "loose1", at),
    newScene("loose2", undefined, "loose2", at),
    newScene("unlisted", undefined, "unlisted", at),
  ].map((scene, i) => ({ ...scene, statistics: { wordCount: 10 * i + 1, characterCount: 0 } }));
  return {
    ...base,
    manifest: { ...base.manifest, manuscript: { chapterOrder: ["c1", "c2", "c3"], looseSceneOrder: ["loose1", "loose2"] } },
    chapters: new Map(chapters.map((chapter) => [chapter.id, chapter])),
    scenes: new Map(scenes.map((scene) => [scene.id, scene])),
    session: { ...base.session, activeSceneId: "s00" },
  };
}

type Store = ReturnType<typeof createProjectStore>;
const graphOf = (store: Store) => store.getState().graph!;

// Every way the store's graph changes, each as one step.
const steps: Array<[string, (store: Store) => void]> = [
  ["typing into a scene", (s) => s.getState().updateContent("s11", words(40))],
  ["typing with the editor's own counts", (s) => s.getState().updateContent("s12", words(12), { wordCount: 12, characterCount: 90 })],
  ["typing into the scene listed twice", (s) => s.getState().updateContent("s00", words(7))],
  ["typing into a loose scene", (s) => s.getState().updateContent("loose2", words(3))],
  ["typing into an unlisted scene", (s) => s.getState().updateContent("unlisted", words(99))],
  ["typing into an unknown scene", (s) => s.getState().updateContent("nowhere", words(5))],
  ["patching a scene's statistics", (s) => s.getState().updateScene("s21", { statistics: { wordCount: 500, characterCount: 0 } })],
  ["renaming a scene", (s) => s.getState().updateScene("s12", { title: "Renamed" })],
  ["reordering a chapter's scenes", (s) => s.getState().updateChapter("c1", { sceneOrder: ["s02", "s01"] })],
  [
    "moving a chapter out of the order",
    (s) => s.getState().updateManifest({ manuscript: { chapterOrder: ["c3", "c1"], looseSceneOrder: ["loose1"] } }),
  ],
  ["renaming the book", (s) => s.getState().updateManifest({ metadata: { ...graphOf(s).manifest.metadata, title: "New" } })],
  ["changing the session", (s) => s.getState().updateSession({ activeSceneId: "s10" })],
  [
    "replacing the graph with a scene deleted",
    (s) => {
      const graph = graphOf(s);
      const scenes = new Map(graph.scenes);
      scenes.delete("s10");
      s.getState().setGraph({ ...graph, scenes });
    },
  ],
  ["saving", (s) => void s.getState().flush()],
];

describe("the project's word total", () => {
  it.each(steps)("equals the full recount after %s", (_name, step) => {
    const store = createProjectStore({ writeProjectFile: async () => {}, atomicWriteProjectRecords: async () => {} });
    store.getState().open(novel());
    expect(store.getState().projectWords).toBe(wordTotals(graphOf(store)).projectWords);
    step(store);
    expect(store.getState().projectWords).toBe(wordTotals(graphOf(store)).projectWords);
  });

  it("stays equal to the full recount through a long run of mixed changes, and is 0 once closed", async () => {
    const store = createProjectStore({ writeProjectFile: async () => {}, atomicWriteProjectRecords: async () => {} });
    store.getState().open(novel());
    // A fixed pseudo-random walk over the steps, typing most of the time as a writer does.
    let seed = 7;
    const next = () => (seed = (seed * 1103515245 + 12345) % 2 ** 31);
    const ids = [...graphOf(store).scenes.keys()];
    for (let i = 0; i < 400; i++) {
      const pick = next() % (steps.length * 3);
      if (pick < steps.length) steps[pick]![1](store);
      else store.getState().updateContent(ids[next() % ids.length]!, words(next() % 60));
      expect(store.getState().projectWords).toBe(wordTotals(graphOf(store)).projectWords);
    }
    await store.getState().flush();
    expect(store.getState().projectWords).toBe(wordTotals(graphOf(store)).projectWords);
    store.getState().close();
    expect(store.getState().projectWords).toBe(0);
  });

  it("is the new graph's total after opening another project", () => {
    const store = createProjectStore({ writeProjectFile: async () => {}, atomicWriteProjectRecords: async () => {} });
    store.getState().open(novel());
    store.getState().open(newProjectGraph("/q", "Short"));
    expect(store.getState().projectWords).toBe(0);
  });
});
