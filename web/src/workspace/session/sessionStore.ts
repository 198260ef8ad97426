// The open project's writing session in the page: its baseline, the summary held by
// the closing ritual, and whether the opening ritual shows. Never saved as such.
import { create } from "zustand";
import type { WritingSessionSummary } from "../../project";
import type { WritingSessionTracker } from "./writingSession";

export type WritingSessionState = {
  tracker: WritingSessionTracker | null;
  /** The session count when the session began: every close attempt stores one more than this. */
  countAtStart: number;
  heldSummary: WritingSessionSummary | null;
  openingShown: boolean;
  begin(tracker: WritingSessionTracker, countAtStart: number, showOpening: boolean): void;
  hold(summary: WritingSessionSummary | null): void;
  setOpeningShown(shown: boolean): void;
  /** After a close: no session, no summary, no opening ritual. */
  end(): void;
};

export const useWritingSessionStore = create<WritingSessionState>()((set) => ({
  tracker: null,
  countAtStart: 0,
  heldSummary: null,
  openingShown: false,
  begin: (tracker, countAtStart, showOpening) => set({ tracker, countAtStart, heldSummary: null, openingShown: showOpening }),
  hold: (heldSummary) => set({ heldSummary }),
  setOpeningShown: (openingShown) => set({ openingShown }),
  end: () => set({ tracker: null, heldSummary: null, openingShown: false }),
}));
