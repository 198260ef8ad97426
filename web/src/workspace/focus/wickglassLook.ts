// How focus mode marks the shell: its classes and the two style properties.
import type { CSSProperties } from "react";
import type { WritingPreferences } from "./writingPreferences";

/** The shell's focus-mode classes; none while focus mode is off. */
export function wickglassClassNames(
  on: boolean,
  preferences: Pick<WritingPreferences, "focusLevel" | "vignette" | "reduceMotion">,
  highContrast: boolean,
): string[] {
  if (!on) return [];
  return [
    "wickglass-mode",
    preferences.focusLevel === "paragraph" ? "wickglass-focus-paragraph" : "wickglass-focus-page",
    ...(preferences.vignette ? ["wickglass-vignette"] : []),
    ...(preferences.reduceMotion ? ["wickglass-reduce-motion"] : []),
    ...(highContrast ? ["wickglass-high-contrast"] : []),
  ];
}

/** The style properties the shell always carries, whether focus mode is on or not. */
export function wickglassStyle(preferences: Pick<WritingPreferences, "darkness" | "warmth">): CSSProperties {
  return { "--wickglass-darkness": preferences.darkness, "--wickglass-warmth": preferences.warmth } as CSSProperties;
}

/** Whether the editor gets paragraph focus. */
export function wantsParagraphFocus(on: boolean, preferences: Pick<WritingPreferences, "focusLevel">): boolean {
  return on && preferences.focusLevel === "paragraph";
}
