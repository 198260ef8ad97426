// Replacing the open project (opening another, closing it) only once nothing of it
// can be lost.
import type { ProjectStore } from "./store";
import { saveAllWorldRecords } from "./worldRecordSaving";

/**
 * Writes the open project's unsaved changes until nothing is left to lose (the world
 * records changed since their last write first, since their summaries go into the
 * index), with the editors read-only so that no keystroke lands after the last save,
 * then runs `replace` (opening or closing) before they take input again. False, with
 * the "World save failed" or "Save failed" banner and nothing replaced, when a save fails.
 */
export async function replaceAfterSaving(store: ProjectStore, replace: () => void = () => {}): Promise<boolean> {
  const release = store.getState().holdEdits();
  try {
    if (!(await saveAllWorldRecords(store))) return false;
    if ((await store.getState().saveUntilClean()) !== null) return false;
    replace();
    return true;
  } finally {
    release();
  }
}
