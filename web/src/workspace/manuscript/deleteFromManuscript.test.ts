import { describe, expect, it } from "vitest";
import type { ProjectGraph } from "../../project";
import { withChapterDeleted, withSceneDeleted, type Deletion } from "./deleteFromManuscript";
import { manuscriptFixture, outline } from "./testing";
import { withSceneMovedToChapter } from "./moveInManuscript";
import { withDeletionUndone } from "./undoDeletion";

const kBefore = ["ch_001: sc_001 sc_a", "ch_b: sc_b", "loose: sc_l1 sc_l2"];

function active(graph: ProjectGraph, id: string | undefined): ProjectGraph {
  const { activeSceneId: _old, ...session } = graph.session;
  return { ...graph, session: id === undefined ? session : { ...session, activeSceneId: id } };
}

describe("withSceneDeleted", () => {
  it.each([
    ["the active scene", "sc_001", "sc_001", "sc_a", ["ch_001: sc_a", "ch_b: sc_b", "loose: sc_l1 sc_l2"]],
    ["another scene (the first of the table becomes active)", "sc_b", "sc_l1", "sc_001", ["ch_001: sc_001 sc_a", "ch_b: ", "loose: sc_l1 sc_l2"]],
    ["a loose scene", "sc_l1", "sc_l2", "sc_001", ["ch_001: sc_001 sc_a", "ch_b: sc_b", "loose: sc_l2"]],
  ])("deletes %s", (_name, id, activeBefore, activeAfter, expected) => {
    const before = active(manuscriptFixture(), activeBefore);
    const deletion = withSceneDeleted(before, id)!;
    expect(outline(deletion.graph)).toEqual(expected);
    expect(deletion.graph.scenes.has(id)).toBe(false);
    expect(deletion.graph.session.activeSceneId).toBe(activeAfter);
    expect(deletion.files).toEqual([`manuscript/scenes/scene-${id}.json`]);
    expect(deletion.undo.label).toBe(`deletion of "${before.scenes.get(id)!.title}"`);
    expect(deletion.undo.root).toBe("/book");
  });

  it("leaves no active scene after the last one", () => {
    let graph = manuscriptFixture();
    for (const id of [...graph.scenes.keys()]) graph = withSceneDeleted(graph, id)!.graph;
    expect(graph.scenes.size).toBe(0);
    expect("activeSceneId" in graph.session).toBe(false);
    expect(outline(graph)).toEqual(["ch_001: ", "ch_b: ", "loose: "]);
  });

  it("is null for an unknown scene", () => {
    expect(withSceneDeleted(manuscriptFixture(), "sc_gone")).toBeNull();
  });
});

describe("withChapterDeleted", () => {
  it.each([
    [true, ["ch_b: sc_b", "loose: sc_l1 sc_l2"], ["sc_b", "sc_l1", "sc_l2"], "sc_b"],
    [false, ["ch_b: sc_b", "loose: sc_l1 sc_l2 sc_001 sc_a"], ["sc_001", "sc_a", "sc_b", "sc_l1", "sc_l2"], "sc_001"],
  ])("deleting its scenes: %s", (deleteScenes, expected, table, activeAfter) => {
    const deletion = withChapterDeleted(manuscriptFixture(), "ch_001", deleteScenes)!;
    expect(outline(deletion.graph)).toEqual(expected);
    expect([...deletion.graph.scenes.keys()]).toEqual(table);
    expect(deletion.graph.chapters.has("ch_001")).toBe(false);
    expect(deletion.graph.session.activeSceneId).toBe(activeAfter);
    expect(deletion.undo.label).toBe(`deletion of "Chapter One"`);
    expect(deletion.files).toEqual([
      ...(deleteScenes ? ["manuscript/scenes/scene-sc_001.json", "manuscript/scenes/scene-sc_a.json"] : []),
      "manuscript/chapters/chapter-ch_001.json",
    ]);
    if (!deleteScenes) {
      for (const id of ["sc_001", "sc_a"]) expect("chapterId" in deletion.graph.scenes.get(id)!).toBe(false);
    }
  });

  it("keeps the chapter's id among the expanded ones", () => {
    const deletion = withChapterDeleted(manuscriptFixture(), "ch_b", true)!;
    expect(deletion.graph.session.expandedChapterIds).toContain("ch_b");
  });
});

type Case = [string, (graph: ProjectGraph) => Deletion, string | undefined];

const deletions: Case[] = [
  ["the active scene", (g) => withSceneDeleted(g, "sc_001")!, "sc_001"],
  ["a scene in the middle of the table", (g) => withSceneDeleted(g, "sc_b")!, "sc_001"],
  ["a loose scene", (g) => withSceneDeleted(g, "sc_l2")!, "sc_001"],
  ["a chapter with its scenes", (g) => withChapterDeleted(g, "ch_001", true)!, "sc_001"],
  ["a chapter keeping its scenes", (g) => withChapterDeleted(g, "ch_001", false)!, "sc_001"],
  ["the last chapter with its scenes", (g) => withChapterDeleted(g, "ch_b", true)!, "sc_001"],
];

describe("withDeletionUndone", () => {
  it.each(deletions)("puts back %s in its place", (_name, remove, activeAgain) => {
    const before = manuscriptFixture();
    const deletion = remove(before);
    const undone = withDeletionUndone(deletion.graph, deletion.undo);
    expect(outline(undone)).toEqual(kBefore);
    expect([...undone.scenes.keys()]).toEqual([...before.scenes.keys()]);
    expect(undone.scenes).toEqual(before.scenes);
    expect(undone.chapters).toEqual(before.chapters);
    expect(undone.session.activeSceneId).toBe(activeAgain);
  });

  it.each(deletions)("undoes %s twice as once", (_name, remove) => {
    const deletion = remove(manuscriptFixture());
    const once = withDeletionUndone(deletion.graph, deletion.undo);
    expect(withDeletionUndone(once, deletion.undo)).toEqual(once);
  });

  it("keeps an edit made after the deletion", () => {
    const deletion = withSceneDeleted(manuscriptFixture(), "sc_b")!;
    const edited = deletion.graph.scenes.get("sc_a")!;
    const after: ProjectGraph = {
      ...deletion.graph,
      scenes: new Map(deletion.graph.scenes).set("sc_a", { ...edited, title: "Edited later" }),
      manifest: { ...deletion.graph.manifest, metadata: { ...deletion.graph.manifest.metadata, title: "Renamed Book" } },
    };
    const undone = withDeletionUndone(after, deletion.undo);
    expect(undone.scenes.get("sc_a")!.title).toBe("Edited later");
    expect(undone.manifest.metadata.title).toBe("Renamed Book");
    expect(undone.scenes.has("sc_b")).toBe(true);
  });

  it("keeps a scene chosen after the deletion active", () => {
    const deletion = withSceneDeleted(manuscriptFixture(), "sc_001")!;
    const undone = withDeletionUndone(active(deletion.graph, "sc_l1"), deletion.undo);
    expect(undone.session.activeSceneId).toBe("sc_l1");
  });

  it("leaves a kept scene that was moved since where it is", () => {
    const deletion = withChapterDeleted(manuscriptFixture(), "ch_001", false)!;
    const moved = withSceneMovedToChapter(deletion.graph, "sc_a", "ch_b");
    const undone = withDeletionUndone(moved, deletion.undo);
    expect(outline(undone)).toEqual(["ch_001: sc_001", "ch_b: sc_b sc_a", "loose: sc_l1 sc_l2"]);
    expect(undone.scenes.get("sc_001")!.chapterId).toBe("ch_001");
    expect(undone.scenes.get("sc_a")!.chapterId).toBe("ch_b");
  });

  it("puts a scene whose chapter went since at the end of the loose scenes", () => {
    const sceneGone = withSceneDeleted(manuscriptFixture(), "sc_a")!;
    const chapterGone = withChapterDeleted(sceneGone.graph, "ch_001", true)!;
    const undone = withDeletionUndone(chapterGone.graph, sceneGone.undo);
    expect(outline(undone)).toEqual(["ch_b: sc_b", "loose: sc_l1 sc_l2 sc_a"]);
    expect("chapterId" in undone.scenes.get("sc_a")!).toBe(false);
  });
});
