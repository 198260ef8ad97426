// The record store's autosave: 800 ms after the last change to the loaded records or
// to the world index, while the selected record is "unsaved", the store saves. Every
// such change starts the wait again. A failed save waits for the next change.
import type { WorldIndexReader, WorldIndexSink, WorldRecordStore } from "./worldRecordStore";

export const kWorldAutosaveDelayMs = 800;

/** Where a save goes: the open project's root and its index, or null with no project open. */
export type WorldSaveTarget = { root: string; readIndex: WorldIndexReader; onIndex: WorldIndexSink };

export type WorldAutosaveSource = {
  target(): WorldSaveTarget | null;
  /** Calls `listener` at every change of the world index; returns the unsubscribe. */
  subscribeIndex(listener: () => void): () => void;
};

export interface WorldAutosave {
  /** Saves now when a save is waiting. */
  flush(): void;
  /** Drops a waiting save. */
  cancel(): void;
  /** Stops watching and drops a waiting save. */
  stop(): void;
}

export function startWorldAutosave(
  store: WorldRecordStore,
  source: WorldAutosaveSource,
  delayMs: number = kWorldAutosaveDelayMs,
): WorldAutosave {
  let timer: ReturnType<typeof setTimeout> | null = null;
  const cancel = () => {
    if (timer !== null) clearTimeout(timer);
    timer = null;
  };
  const run = () => {
    timer = null;
    const target = source.target();
    if (target === null || store.getState().saveStatus !== "unsaved") return;
    void store.getState().save(target.root, target.readIndex, target.onIndex);
  };
  const changed = () => {
    cancel();
    if (store.getState().saveStatus === "unsaved") timer = setTimeout(run, delayMs);
  };
  const unsubscribeStore = store.subscribe((state, previous) => {
    if (state.entities !== previous.entities || (state.saveStatus === "unsaved" && previous.saveStatus !== "unsaved")) changed();
  });
  const unsubscribeIndex = source.subscribeIndex(changed);
  return {
    flush() {
      if (timer === null) return;
      cancel();
      run();
    },
    cancel,
    stop() {
      unsubscribeStore();
      unsubscribeIndex();
      cancel();
    },
  };
}
