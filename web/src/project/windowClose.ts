// Closing the window never loses words: before it closes, the changed world records
// and the open project are saved until nothing is left unsaved; when that fails, the
// writer decides.
import { useEffect } from "react";
import { confirm, setWindowCloseHandler } from "../app";
import { useProjectStore, type ProjectStore } from "./store";
import { saveAllWorldRecords } from "./worldRecordSaving";
import { useWorldRecordStore } from "../world";

/** How long closing waits for one save before it counts the save as failed. */
export const kCloseSaveTimeoutMs = 10_000;

/** The question asked when the project could not be saved before the window closes. */
export function quitWithoutSavingQuestion(failure: string): string {
  return `${failure}\n\nQuit without saving? The changes that could not be saved will be lost.`;
}

/**
 * Whether the window may close: true once everything is saved (the editors take no
 * input until the decision, so nothing is typed after the last save); after a failed save
 * (or one without an answer within `timeoutMs`), the writer's answer to the quit
 * question, where no, or a question that cannot be shown, keeps the window open
 * with the "Save failed" banner.
 */
export async function decideWindowClose(
  store: ProjectStore = useProjectStore,
  ask: (question: string) => Promise<boolean> = (question) => confirm(question),
  timeoutMs: number = kCloseSaveTimeoutMs,
): Promise<boolean> {
  // Nothing typed after the last save could be kept: the editors wait for the answer.
  const release = store.getState().holdEdits();
  try {
    const worldSaved = await saveAllWorldRecords(store);
    const failure = worldSaved ? await store.getState().saveUntilClean(timeoutMs) : (useWorldRecordStore.getState().error ?? "");
    if (failure === null) return true;
    return await ask(quitWithoutSavingQuestion(failure));
  } catch {
    return false;
  } finally {
    release();
  }
}

/** While mounted, the window asks `decideWindowClose` before it closes. */
export function useWindowCloseGuard(store: ProjectStore = useProjectStore): void {
  useEffect(() => {
    setWindowCloseHandler(() => decideWindowClose(store));
    return () => setWindowCloseHandler(null);
  }, [store]);
}
