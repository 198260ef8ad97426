import { describe, expect, it } from "vitest";
import { canonicalRoomTemplateId, installedThemeIdOf } from ".";

describe("canonicalRoomTemplateId", () => {
  it.each([
    ["", "fennick-cottage-study"],
    ["alternate-placeholder", "fennick-cottage-study"],
    ["classic-study", "fennick-cottage-study"],
    ["new-study", "fennick-cottage-study"],
    ["mossgate-study", "mossgate-study"],
    ["installed:abc", "installed:abc"],
    ["Classic-Study", "Classic-Study"],
  ])("takes %j as %j", (id, canonical) => {
    expect(canonicalRoomTemplateId(id)).toBe(canonical);
  });
});

describe("installedThemeIdOf", () => {
  it.each([
    ["installed:abc", "abc"],
    ["installed:abc:extra", "abc"],
    ["installed:", undefined],
    ["installed::abc", undefined],
    ["abc", undefined],
    ["Installed:abc", undefined],
  ])("finds in %j the theme %j", (id, themeId) => {
    expect(installedThemeIdOf(id)).toBe(themeId);
  });
});
