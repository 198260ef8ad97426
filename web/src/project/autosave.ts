// Autosave: a save follows a fixed quiet time after the last change, and never
// later than a maximum wait after the first change that is not saved yet, so that
// continuous typing is saved too. The timers can be run early or cancelled, so that
// closing a project or an explicit save never leaves a late save behind.
import type { ProjectStore } from "./store";

/** The quiet time after the last change before the project is saved. */
export const kAutosaveDelayMs = 1000;

/** The longest a change waits for its save while changes keep coming. */
export const kAutosaveMaxWaitMs = 10_000;

export interface Debounce {
  /** (Re)starts the wait; `run` follows `ms` after the last call. */
  schedule(): void;
  /** Runs a pending `run` now; nothing when none is pending. */
  flush(): void;
  /** Drops a pending `run`. */
  cancel(): void;
  pending(): boolean;
}

/** A debounce of `run` by `ms` milliseconds. */
export function debounce(run: () => void, ms: number): Debounce {
  let timer: ReturnType<typeof setTimeout> | null = null;
  const cancel = () => {
    if (timer !== null) clearTimeout(timer);
    timer = null;
  };
  const fire = () => {
    timer = null;
    run();
  };
  return {
    schedule() {
      cancel();
      timer = setTimeout(fire, ms);
    },
    flush() {
      if (timer === null) return;
      cancel();
      run();
    },
    cancel,
    pending: () => timer !== null,
  };
}

export interface Autosave {
  /** Saves now when a save is waiting for its quiet time. */
  flush(): void;
  /** Stops watching the store and drops a waiting save. */
  stop(): void;
}

/**
 * Watches `store`: whenever the save status or the graph changes, a waiting save is
 * dropped and, while the status is "unsaved", the quiet time starts again; when it
 * runs out, the store flushes. The first change after a save began (or after the
 * last save ended) also starts the maximum wait, which changes do not restart: when
 * it runs out first, the store flushes all the same. Any status but "unsaved" (a
 * save under way, saved, failed) stops both. A failed save is not retried by
 * itself: "failed" starts no wait, the next change does.
 */
export function startAutosave(
  store: ProjectStore,
  delayMs: number = kAutosaveDelayMs,
  maxWaitMs: number = kAutosaveMaxWaitMs,
): Autosave {
  const save = () => {
    quiet.cancel();
    longest.cancel();
    void store.getState().flush();
  };
  const quiet = debounce(save, delayMs);
  const longest = debounce(save, maxWaitMs);
  const follow = (status: string) => {
    quiet.cancel();
    if (status !== "unsaved") {
      longest.cancel();
      return;
    }
    quiet.schedule();
    if (!longest.pending()) longest.schedule();
  };
  follow(store.getState().saveStatus);
  const unsubscribe = store.subscribe((state, previous) => {
    if (state.saveStatus !== previous.saveStatus || state.graph !== previous.graph) follow(state.saveStatus);
  });
  return {
    flush: () => quiet.flush(),
    stop() {
      unsubscribe();
      quiet.cancel();
      longest.cancel();
    },
  };
}
