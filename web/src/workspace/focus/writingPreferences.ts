// The writing preferences behind focus mode, the soundscapes and the rituals, kept in
// the web view's local storage rather than in any project.
import type { SoundscapeId } from "../../project";

export const kWritingPreferencesKey = "vellumwick-writing-preferences";

export type FocusLevel = "page" | "paragraph";
export type HotspotHints = "always" | "until-learned" | "never";

export type WritingPreferences = {
  focusLevel: FocusLevel;
  darkness: number;
  warmth: number;
  vignette: boolean;
  ambientSound: boolean;
  ambientVolume: number;
  soundscapeId: SoundscapeId;
  wickglassOnlySound: boolean;
  openingRitual: boolean;
  studyHotspotHints: HotspotHints;
  reduceMotion: boolean;
};

type PreferenceStorage = Pick<Storage, "getItem" | "setItem">;

/** Whether the system asks for reduced motion; false where the page cannot tell. */
function systemPrefersReducedMotion(): boolean {
  return typeof window.matchMedia === "function" && window.matchMedia("(prefers-reduced-motion: reduce)").matches;
}

/** A fresh record of the defaults; `reduceMotion` follows the system's wish at this moment. */
export function defaultWritingPreferences(): WritingPreferences {
  return {
    focusLevel: "page",
    darkness: 0.72,
    warmth: 0.22,
    vignette: true,
    ambientSound: false,
    ambientVolume: 0.15,
    soundscapeId: "quiet-hearth",
    wickglassOnlySound: true,
    openingRitual: true,
    studyHotspotHints: "always",
    reduceMotion: systemPrefersReducedMotion(),
  };
}

const isPlainObject = (value: unknown): value is Record<string, unknown> =>
  typeof value === "object" && value !== null && !Array.isArray(value);

/**
 * The stored preferences over the defaults: every stored key wins (values are taken
 * as stored, keys this build does not know are kept), then `ambientSound` is off,
 * so no sound starts before the writer asks for it. Text that is not a JSON object,
 * or storage that cannot be read, gives the defaults alone.
 */
export function loadWritingPreferences(storage: PreferenceStorage = localStorage): WritingPreferences {
  const defaults = defaultWritingPreferences();
  let stored: unknown;
  try {
    stored = JSON.parse(storage.getItem(kWritingPreferencesKey) ?? "null");
  } catch {
    return defaults;
  }
  if (!isPlainObject(stored)) return defaults;
  return { ...defaults, ...(stored as Partial<WritingPreferences>), ambientSound: false };
}

/** Stores the whole record; a storage that refuses leaves the preferences in memory only. */
export function saveWritingPreferences(preferences: WritingPreferences, storage: PreferenceStorage = localStorage): void {
  try {
    storage.setItem(kWritingPreferencesKey, JSON.stringify(preferences));
  } catch {
    // Private or full storage: the preferences still hold for this page's life.
  }
}
