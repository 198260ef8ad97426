// The Study-home flag's copy in local storage: every opened project shows the Study
// first, and the flag survives a reload of the page.

export const kStudyHomeKey = "vellumwick-study-prototype";

type FlagStorage = Pick<Storage, "getItem" | "setItem">;

/** Whether the stored flag is exactly "true"; false when storage cannot be read. */
export function readStudyHome(storage: FlagStorage = localStorage): boolean {
  try {
    return storage.getItem(kStudyHomeKey) === "true";
  } catch {
    return false;
  }
}

/** Stores the flag as "true" or "false"; a storage that refuses leaves only the in-memory flag. */
export function writeStudyHome(value: boolean, storage: FlagStorage = localStorage): void {
  try {
    storage.setItem(kStudyHomeKey, value ? "true" : "false");
  } catch {
    // Private or full storage: the flag still holds for this page's life.
  }
}
