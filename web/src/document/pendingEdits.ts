// Edits an editor shows but has not handed to its owner yet. The scene editor reports
// a change only after the frame that shows it; whatever saves, replaces or changes
// what the editors report into takes the held changes first, so that it never works
// on a state older than the screen.
const holders = new Set<() => void>();

/** Adds `report`, which hands its editor's held change over; returns its removal. */
export function holdPendingEdit(report: () => void): () => void {
  holders.add(report);
  return () => void holders.delete(report);
}

/** Hands every held change to its owner now. */
export function takePendingEdits(): void {
  for (const report of [...holders]) report();
}
