import { describe, expect, it } from "vitest";
import { newProjectGraph } from "./newProject";
import { selectActiveScene, selectActiveSceneId, selectHasUnsavedChanges } from "./selectors";
import { createProjectStore } from "./store";

const store = createProjectStore({ writeProjectFile: async () => {}, atomicWriteProjectRecords: async () => {} });

describe("project store selectors", () => {
  it("give the active scene as the store holds it and its id, and undefined for an unknown one", () => {
    store.getState().open(newProjectGraph("/p", "Book"));
    const scene = selectActiveScene(store.getState());
    expect(scene).toBe(store.getState().graph!.scenes.get("sc_001"));
    expect(selectActiveScene(store.getState())).toBe(scene);
    expect(selectActiveSceneId(store.getState())).toBe("sc_001");
    store.getState().updateSession({ activeSceneId: "sc_404" });
    expect(selectActiveScene(store.getState())).toBeUndefined();
    expect(selectActiveSceneId(store.getState())).toBeUndefined();
  });

  it("tell whether anything waits to be written", async () => {
    store.getState().open(newProjectGraph("/p", "Book"));
    expect(selectHasUnsavedChanges(store.getState())).toBe(false);
    store.getState().updateChapter("ch_001", { title: "Renamed" });
    expect(selectHasUnsavedChanges(store.getState())).toBe(true);
    await store.getState().flush();
    expect(selectHasUnsavedChanges(store.getState())).toBe(false);
  });
});
