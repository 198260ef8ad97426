// The world-record store against the open project: where its saves go (the project's
// root, and its world index through `updateWorldIndex`), its autosave, and what the
// opening and closing of a project do to it.
import { startWorldAutosave, useWorldHistory, useWorldRecordStore, type WorldAutosave, type WorldSaveTarget } from "../world";
import type { ProjectGraph } from "./graph";
import type { ProjectStore } from "./store";

/** The project open in `store` as the target of world saves, or null with none open. */
export function worldSaveTarget(store: ProjectStore): WorldSaveTarget | null {
  const graph = store.getState().graph;
  if (graph === null) return null;
  const { root } = graph;
  // A write that ends after its project was replaced reports to nobody.
  const sameProject = () => {
    const now = store.getState().graph;
    return now !== null && now.root === root ? now : null;
  };
  return {
    root,
    readIndex: () => (sameProject() ?? graph).worldIndex,
    onIndex: (index) => {
      if (sameProject() !== null) store.getState().updateWorldIndex(index);
    },
  };
}

/** The store's `save` of the selected record into the open project; true with none open. */
export function saveWorldRecord(store: ProjectStore): Promise<boolean> {
  const target = worldSaveTarget(store);
  if (target === null) return Promise.resolve(true);
  return useWorldRecordStore.getState().save(target.root, target.readIndex, target.onIndex);
}

/**
 * Writes every loaded world record changed since its last write, so that nothing of
 * them is lost when the project is replaced. False after a failed write, whose text
 * the record store keeps ("World save failed: …").
 */
export function saveAllWorldRecords(store: ProjectStore): Promise<boolean> {
  const target = worldSaveTarget(store);
  if (target === null) return Promise.resolve(true);
  return useWorldRecordStore.getState().saveAll(target.root, target.readIndex, target.onIndex);
}

/** Saves the selected world record 800 ms after the last change to the records or to the index. */
export function startWorldRecordAutosave(store: ProjectStore): WorldAutosave {
  return startWorldAutosave(useWorldRecordStore, {
    target: () => worldSaveTarget(store),
    subscribeIndex: (listener) =>
      store.subscribe((state, previous) => {
        if (state.graph?.worldIndex !== previous.graph?.worldIndex) listener();
      }),
  });
}

/** Empties the record store and the history: a project was opened, closed or restored. */
export function resetWorldRecords(): void {
  useWorldRecordStore.getState().reset();
  useWorldHistory.getState().reset();
}

/** Loads and selects the record the session names, when the index lists it. */
export function reopenSelectedWorldRecord(graph: ProjectGraph): Promise<boolean> {
  const id = graph.session.selectedEntityId;
  if (id === undefined || !Object.hasOwn(graph.worldIndex.summaries, id)) return Promise.resolve(false);
  return useWorldRecordStore.getState().select(graph.root, graph.worldIndex, id);
}
