import { describe, expect, it } from "vitest";
import { newProjectGraph, type ProjectGraph } from "../../project";
import { withNewScene } from "../manuscript";
import { startWritingSession, summarizeWritingSession } from "./writingSession";

function withWords(graph: ProjectGraph, id: string, words: number, updatedAt: string): ProjectGraph {
  const scene = graph.scenes.get(id)!;
  return { ...graph, scenes: new Map(graph.scenes).set(id, { ...scene, updatedAt, statistics: { ...scene.statistics, wordCount: words } }) };
}

describe("writing session summary", () => {
  const start = new Date("2025-03-01T09:00:00.000Z");
  const end = new Date("2025-03-01T09:45:30.500Z");

  it("is empty when nothing changed", () => {
    const graph = newProjectGraph("/p", "Book");
    const summary = summarizeWritingSession(startWritingSession(graph, start), graph, end);
    expect(summary).toEqual({
      startedAt: "2025-03-01T09:00:00.000Z",
      endedAt: "2025-03-01T09:45:30.500Z",
      durationMs: 2_730_500,
      wordsAdded: 0,
      wordsRemoved: 0,
      netWordChange: 0,
      editedSceneIds: [],
      notesCreated: 0,
      threadsCreated: 0,
      threadsResolved: 0,
      totalWords: 0,
      lastSceneId: "sc_001",
    });
  });

  it("counts words per scene, new scenes from zero, and edits by updatedAt", () => {
    let graph = withWords(newProjectGraph("/p", "Book"), "sc_001", 40, "2025-03-01T08:00:00.000Z");
    const tracker = startWritingSession(graph, start);
    graph = withWords(graph, "sc_001", 25, "2025-03-01T09:10:00.000Z");
    graph = withNewScene(graph, "ch_001", "2025-03-01T09:20:00.000Z", "sc_new");
    graph = withWords(graph, "sc_new", 12, "2025-03-01T09:30:00.000Z");
    const summary = summarizeWritingSession(tracker, graph, end);
    expect(summary).toMatchObject({
      wordsAdded: 12,
      wordsRemoved: 15,
      netWordChange: -3,
      editedSceneIds: ["sc_001", "sc_new"],
      totalWords: 37,
      lastSceneId: "sc_new",
    });
  });

  it("never reports a negative duration", () => {
    const graph = newProjectGraph("/p", "Book");
    expect(summarizeWritingSession(startWritingSession(graph, end), graph, start).durationMs).toBe(0);
  });
});
