// Focus mode's page-lived state: whether it is on, the writing preferences, the
// settings popover, the running import and the soundscape message.
import { create } from "zustand";
import { loadWritingPreferences, saveWritingPreferences, type WritingPreferences } from "./writingPreferences";

export type FocusState = {
  /** Focus mode ("Write by Wickglass") is on. */
  wickglassActive: boolean;
  preferences: WritingPreferences;
  popoverOpen: boolean;
  importing: boolean;
  /** The popover's soundscape message; null shows none. */
  message: string | null;
  setWickglassActive(on: boolean): void;
  /** Merges `patch` into the preferences and stores the whole record. */
  updatePreferences(patch: Partial<WritingPreferences>): void;
  setPopoverOpen(open: boolean): void;
  setImporting(running: boolean): void;
  setMessage(text: string | null): void;
};

export const useFocusStore = create<FocusState>()((set, get) => ({
  wickglassActive: false,
  preferences: loadWritingPreferences(),
  popoverOpen: false,
  importing: false,
  message: null,
  updatePreferences: (patch) => {
    const current = get().preferences;
    // A patch that changes nothing keeps the record, so that its readers do not render
    // again: every opening adopts the project's soundscape, mostly the one already set.
    if (Object.entries(patch).every(([key, value]) => current[key as keyof WritingPreferences] === value)) return;
    const preferences = { ...current, ...patch };
    saveWritingPreferences(preferences);
    set({ preferences });
  },
  setWickglassActive: (wickglassActive) => set({ wickglassActive }),
  setPopoverOpen: (popoverOpen) => set({ popoverOpen }),
  setImporting: (importing) => set({ importing }),
  setMessage: (message) => set({ message }),
}));
