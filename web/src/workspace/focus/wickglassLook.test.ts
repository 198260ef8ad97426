import { describe, expect, it } from "vitest";
import { defaultWritingPreferences } from "./writingPreferences";
import { wantsParagraphFocus, wickglassClassNames, wickglassStyle } from "./wickglassLook";

const preferences = { ...defaultWritingPreferences(), reduceMotion: false };

describe("wickglassClassNames", () => {
  it.each([
    ["off", false, preferences, true, []],
    ["defaults", true, preferences, false, ["wickglass-mode", "wickglass-focus-page", "wickglass-vignette"]],
    [
      "paragraph, no vignette, reduced motion, high contrast",
      true,
      { ...preferences, focusLevel: "paragraph" as const, vignette: false, reduceMotion: true },
      true,
      ["wickglass-mode", "wickglass-focus-paragraph", "wickglass-reduce-motion", "wickglass-high-contrast"],
    ],
  ])("%s", (_name, on, prefs, highContrast, expected) => {
    expect(wickglassClassNames(on, prefs, highContrast)).toEqual(expected);
  });
});

it("carries darkness and warmth as numbers", () => {
  expect(wickglassStyle({ darkness: 0.5, warmth: 0.1 })).toEqual({ "--wickglass-darkness": 0.5, "--wickglass-warmth": 0.1 });
});

it.each([
  [true, "paragraph", true],
  [true, "page", false],
  [false, "paragraph", false],
] as const)("paragraph focus with focus mode %s and level %s: %s", (on, focusLevel, expected) => {
  expect(wantsParagraphFocus(on, { focusLevel })).toBe(expected);
});
