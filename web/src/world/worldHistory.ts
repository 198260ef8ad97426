// The world view's Back and Forward: the records opened, in order, and where the
// view stands among them.
import { create } from "zustand";

export type WorldHistoryState = {
  history: readonly string[];
  /** The current position; -1 while the history is empty. */
  index: number;
  /** Drops every entry after the current one, appends `id` and moves to it. */
  visit(id: string): void;
  /** One step back, never before the first entry; the id there, or undefined when empty. */
  back(): string | undefined;
  /** One step on, never past the last entry; the id there, or undefined when empty. */
  forward(): string | undefined;
  reset(): void;
};

export function createWorldHistory() {
  return create<WorldHistoryState>()((set, get) => {
    const moveBy = (step: number) => {
      const { history, index } = get();
      if (history.length === 0) return undefined;
      const next = Math.min(Math.max(index + step, 0), history.length - 1);
      set({ index: next });
      return history[next];
    };
    return {
      history: [],
      index: -1,
      visit(id) {
        const { history, index } = get();
        set({ history: [...history.slice(0, index + 1), id], index: index + 1 });
      },
      back: () => moveBy(-1),
      forward: () => moveBy(1),
      reset() {
        set({ history: [], index: -1 });
      },
    };
  });
}

/** The page's one history. */
export const useWorldHistory = createWorldHistory();
export type WorldHistory = typeof useWorldHistory;
