// The one undo copy of the last deletion, held for the whole run of the page: it
// outlives closing the project, so reopening the same project offers it again.
import { create } from "zustand";
import type { DeletionUndo } from "../manuscript";

export type DeletionUndoState = {
  copy: DeletionUndo | null;
  keep(copy: DeletionUndo): void;
  /** Drops `copy` when it is still the one held (a newer deletion's copy stays). */
  discard(copy: DeletionUndo): void;
};

export const useDeletionUndoStore = create<DeletionUndoState>()((set, get) => ({
  copy: null,
  keep: (copy) => set({ copy }),
  discard: (copy) => {
    if (get().copy === copy) set({ copy: null });
  },
}));
