import { describe, expect, it } from "vitest";
import { kSampleScenes, openSampleProject } from "./warmProjectReading";

describe("the warm-up opening", () => {
  it("reads its sample as a sound project, through every reader and without a notice or a write", async () => {
    const { graph, recordNotices, migrationRequired } = await openSampleProject();
    expect(recordNotices).toEqual([]);
    expect(migrationRequired).toBe(false);
    expect([...graph.chapters.keys()]).toEqual(["ch_warm"]);
    expect(graph.scenes.size).toBe(kSampleScenes);
    expect(graph.chapters.get("ch_warm")?.sceneOrder).toEqual([...graph.scenes.keys()]);
    expect(graph.session.activeSceneId).toBe("sc_warm_0");
  });
});
