import { describe, expect, it } from "vitest";
import { acceptRoomTemplate, normalizeLegacyRoomTemplate } from ".";
import { roomTemplate, templateHotspot } from "./testing";

function legacy(extra: Record<string, unknown> = {}): Record<string, unknown> {
  const { compatibilityVersion: _version, fit: _fit, aspectRatio: _ratio, ...rest } = roomTemplate();
  return { ...rest, imageWidth: 1600, imageHeight: 1000, ...extra };
}

describe("normalizeLegacyRoomTemplate", () => {
  it.each<[string, Record<string, unknown>, Record<string, unknown>]>([
    ["gains version 1, fit cover and the pixel ratio", legacy(), { compatibilityVersion: 1, fit: "cover", aspectRatio: 1.6 }],
    ["keeps its own fit and ratio", legacy({ fit: "contain", aspectRatio: 2 }), { compatibilityVersion: 1, fit: "contain", aspectRatio: 2 }],
  ])("a candidate without a version %s", (_name, candidate, expected) => {
    expect(normalizeLegacyRoomTemplate(candidate)).toMatchObject(expected);
  });

  it.each<[string, unknown]>([
    ["a versioned candidate", { ...legacy(), compatibilityVersion: 2 }],
    ["a list", [1, 2]],
    ["a number", 3],
    ["null", null],
  ])("returns %s unchanged", (_name, candidate) => {
    expect(normalizeLegacyRoomTemplate(candidate)).toBe(candidate);
  });

  it("adds no ratio when the sizes are not numbers, so the size itself is reported", () => {
    expect(normalizeLegacyRoomTemplate(legacy({ imageWidth: "wide" }))).not.toHaveProperty("aspectRatio");
  });
});

describe("acceptRoomTemplate", () => {
  it("accepts a candidate without a version as version 1 with fit cover and its pixel ratio", () => {
    expect(acceptRoomTemplate(legacy())).toMatchObject({ compatibilityVersion: 1, fit: "cover", aspectRatio: 1.6 });
  });

  it("refuses version 2", () => {
    expect(acceptRoomTemplate({ ...roomTemplate(), compatibilityVersion: 2 })).toBeUndefined();
  });

  it("accepts study.globe and study.characterFrame, which are only warnings", () => {
    const template = roomTemplate({
      hotspots: [
        ...roomTemplate().hotspots,
        templateHotspot("study.globe", { x: 0.7, y: 0.1, width: 0.1, height: 0.1 }, { feature: "atlas" }),
        templateHotspot("study.characterFrame", { x: 0.7, y: 0.3, width: 0.1, height: 0.1 }, { feature: "characters" }),
      ],
    });
    expect(acceptRoomTemplate(template)).toEqual(template);
  });

  it.each([
    ["an image on a drive", { image: "C:\\rooms\\day.webp" }],
    ["a file: image", { image: "file:///rooms/day.webp" }],
    ["a hotspot outside the image", { hotspots: [templateHotspot("study.chair", { x: 0.9, y: 0.1, width: 0.2, height: 0.1 })] }],
    ["a hotspot without area", { hotspots: [templateHotspot("study.chair", { x: 0.5, y: 0.1, width: 0, height: 0.1 })] }],
  ])("refuses %s", (_name, extra) => {
    expect(acceptRoomTemplate(roomTemplate(extra))).toBeUndefined();
  });

  it("accepts an image rooted at the page", () => {
    expect(acceptRoomTemplate(roomTemplate({ image: "/room-templates/classic-study/stock-study-day.webp" }))).toBeDefined();
  });

  it("keeps only the model's keys, in the model's order", () => {
    const { compatibilityVersion, ...rest } = roomTemplate();
    const accepted = acceptRoomTemplate({ extra: true, ...rest, compatibilityVersion });
    expect(accepted).not.toHaveProperty("extra");
    expect(Object.keys(accepted ?? {})).toEqual(Object.keys(roomTemplate()));
  });
});
