import { describe, expect, it } from "vitest";
import type { ImportedSoundscape } from "../../project";
import {
  audioTypeOf,
  builtInSoundscapes,
  findSoundscape,
  importServes,
  soundscapeInUse,
  soundscapeOptionLabel,
  studySoundscapes,
} from "./soundscapes";

const imported = (soundscapeId?: ImportedSoundscape["soundscapeId"]): ImportedSoundscape => ({
  assetPath: "assets/audio/soundscape-abc.ogg",
  originalFilename: "my_rain.ogg",
  displayName: "my rain",
  ...(soundscapeId === undefined ? {} : { soundscapeId }),
});

describe("built-in soundscapes", () => {
  it("lists the seven in menu order with their sources", () => {
    expect(builtInSoundscapes.map((s) => [s.id, s.name, s.available])).toEqual([
      ["quiet-hearth", "Quiet Hearth", true],
      ["rain-against-glass", "Rain Against Glass", true],
      ["silent-library", "Silent Library", false],
      ["night-forest", "Night Forest", true],
      ["distant-tavern", "Distant Tavern", false],
      ["ships-cabin", "Ship’s Cabin", false],
      ["storm-beyond-tower", "Storm Beyond the Tower", false],
    ]);
    expect(findSoundscape("night-forest").source).toBe("/assets/audio/night-forest.mp3");
  });

  it.each(["", "thunder", "__proto__"])("finds the first entry for the unknown id %j", (id) => {
    expect(findSoundscape(id).id).toBe("quiet-hearth");
  });
});

describe("the imported recording", () => {
  it.each([
    [undefined, "silent-library", false],
    [imported(), "silent-library", true],
    [imported(), "quiet-hearth", true],
    [imported("silent-library"), "silent-library", true],
    [imported("silent-library"), "quiet-hearth", false],
  ] as const)("import %j serves %s: %s", (record, id, serves) => {
    expect(importServes(record, id)).toBe(serves);
  });

  it.each([
    ["assets/audio/a.wav", "audio/wav"],
    ["assets/audio/a.WAV", "audio/wav"],
    ["assets/audio/a.Ogg", "audio/ogg"],
    ["assets/audio/a.mp3", "audio/mpeg"],
  ])("tells %s as %s", (path, type) => {
    expect(audioTypeOf(path)).toBe(type);
  });
});

describe("soundscapeInUse", () => {
  const loaded = { id: "assets/audio/soundscape-abc.ogg", name: "my rain", source: "file:x", available: true };

  it("is the built-in entry when the import does not serve the id", () => {
    expect(soundscapeInUse("silent-library", imported("night-forest"), loaded)).toEqual({
      playing: findSoundscape("silent-library"),
      served: false,
      name: "Silent Library",
      available: false,
    });
  });

  it("is the import under its name once loaded, and available but playing the built-in entry before", () => {
    expect(soundscapeInUse("silent-library", imported(), loaded)).toEqual({
      playing: loaded, served: true, name: "my rain", available: true,
    });
    expect(soundscapeInUse("silent-library", imported(), null).playing).toEqual(findSoundscape("silent-library"));
  });
});

describe("labels and the Study's list", () => {
  it("marks every option as audio added when the import names no soundscape", () => {
    const labels = builtInSoundscapes.map((s) => soundscapeOptionLabel(s, imported()));
    expect(labels.every((label) => label.endsWith(" — audio added"))).toBe(true);
  });

  it("marks only the embedded ones without an import", () => {
    expect(builtInSoundscapes.map((s) => soundscapeOptionLabel(s, undefined))).toEqual([
      "Quiet Hearth — audio added",
      "Rain Against Glass — audio added",
      "Silent Library — asset needed",
      "Night Forest — audio added",
      "Distant Tavern — asset needed",
      "Ship’s Cabin — asset needed",
      "Storm Beyond the Tower — asset needed",
    ]);
  });

  it("offers the Study the available and served ones, under the import's name where it serves", () => {
    expect(studySoundscapes(imported("silent-library"))).toEqual([
      { id: "quiet-hearth", name: "Quiet Hearth" },
      { id: "rain-against-glass", name: "Rain Against Glass" },
      { id: "silent-library", name: "my rain" },
      { id: "night-forest", name: "Night Forest" },
    ]);
  });
});
