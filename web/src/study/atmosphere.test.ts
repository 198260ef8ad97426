import { describe, expect, it } from "vitest";
import { effectiveAtmosphere, plateFor, soundRuleAction, visibleOverlays } from "./atmosphere";

describe("the atmosphere in auto", () => {
  it.each([
    [6, 59, "night"],
    [7, 0, "day"],
    [18, 59, "day"],
    [19, 0, "night"],
    [0, 0, "night"],
  ] as const)("at %i:%i is %s", (hour, _minute, expected) => {
    expect(effectiveAtmosphere("auto", hour)).toBe(expected);
  });

  it.each([
    ["day", 23],
    ["night", 12],
  ] as const)("a chosen %s holds at any hour", (mode, hour) => {
    expect(effectiveAtmosphere(mode, hour)).toBe(mode);
  });
});

describe("the plate", () => {
  const both = { image: "image.webp", variants: { "night-yacht": "ny.webp", night: "n.webp", day: "d.webp" } };
  it.each([
    [both, "night", "yacht", "ny.webp"],
    [both, "night", "quiet", "n.webp"],
    [both, "day", "yacht", "d.webp"],
    [{ image: "image.webp", variants: { "night-yacht": "ny.webp" } }, "day", "quiet", "image.webp"],
    [{ image: "image.webp" }, "night", "yacht", "image.webp"],
  ] as const)("of %j at %s with %s is %s", (template, atmosphere, variant, expected) => {
    expect(plateFor(template, atmosphere, variant)).toBe(expected);
  });
});

describe("the overlays", () => {
  const overlay = (id: string, extra = {}) => ({ id, asset: `${id}.webp`, rect: { x: 0, y: 0, width: 1, height: 1 }, ...extra });
  it("leave out the character frame and those of another atmosphere or variant, foreground first", () => {
    const template = {
      foregroundOverlays: [overlay("character-frame"), overlay("lamp", { atmosphere: "night" }), overlay("sill")],
      animationOverlays: [overlay("boat", { variant: "yacht" }), overlay("sun", { atmosphere: "day" })],
    };
    expect(visibleOverlays(template, "night", "yacht").map((o) => o.id)).toEqual(["lamp", "sill", "boat"]);
    expect(visibleOverlays(template, "day", "quiet").map((o) => o.id)).toEqual(["sill", "sun"]);
  });
});

describe("the sound rule", () => {
  it.each([
    ["night", "rain-against-glass", false, { chooseNightSoundscape: true, sound: true }],
    ["night", "quiet-hearth", false, { chooseNightSoundscape: false, sound: true }],
    ["day", "quiet-hearth", false, { chooseNightSoundscape: false, sound: false }],
    ["day", "rain-against-glass", false, null],
    ["night", "rain-against-glass", true, null],
    ["day", "quiet-hearth", true, null],
  ] as const)("at %s with %s, touched %s: %j", (atmosphere, soundscape, touched, expected) => {
    expect(soundRuleAction(atmosphere, soundscape, touched)).toEqual(expected);
  });
});
