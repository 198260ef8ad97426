import { describe, expect, it } from "vitest";
import { hotspotOverlapRatio, validateRoomTemplate, type RoomTemplate, type TemplateIssue } from ".";
import { roomTemplate, templateHotspot } from "./testing";

const [chair, manuscript] = roomTemplate().hotspots as [RoomTemplate["hotspots"][number], RoomTemplate["hotspots"][number]];

function withHotspots(...hotspots: RoomTemplate["hotspots"]): RoomTemplate {
  return roomTemplate({ hotspots: [chair, manuscript, ...hotspots] });
}

describe("validateRoomTemplate", () => {
  it("finds nothing wrong with a sound template", () => {
    expect(validateRoomTemplate(roomTemplate())).toEqual([]);
  });

  it.each<[string, RoomTemplate, TemplateIssue[]]>([
    [
      "duplicate-hotspot",
      withHotspots(templateHotspot("study.chair", { x: 0.6, y: 0.1, width: 0.1, height: 0.1 })),
      [{ severity: "error", code: "duplicate-hotspot", message: "Duplicate hotspot study.chair", hotspotId: "study.chair" }],
    ],
    [
      "unknown-hotspot",
      withHotspots(templateHotspot("study.globe", { x: 0.6, y: 0.1, width: 0.1, height: 0.1 })),
      [{ severity: "warning", code: "unknown-hotspot", message: "Unknown hotspot identity study.globe", hotspotId: "study.globe" }],
    ],
    [
      "zero-size",
      withHotspots(templateHotspot("study.desk", { x: 0.6, y: 0.1, width: 0, height: 0.1 })),
      [
        { severity: "error", code: "zero-size", message: "study.desk has no usable area", hotspotId: "study.desk" },
        { severity: "warning", code: "very-small", message: "study.desk may be difficult to activate", hotspotId: "study.desk" },
      ],
    ],
    [
      "out-of-bounds",
      withHotspots(templateHotspot("study.desk", { x: 0.9, y: 0.1, width: 0.2, height: 0.1 })),
      [{ severity: "error", code: "out-of-bounds", message: "study.desk extends outside the image", hotspotId: "study.desk" }],
    ],
    [
      "very-small",
      withHotspots(templateHotspot("study.desk", { x: 0.6, y: 0.1, width: 0.01, height: 0.01 })),
      [{ severity: "warning", code: "very-small", message: "study.desk may be difficult to activate", hotspotId: "study.desk" }],
    ],
    [
      "polygon",
      withHotspots(
        templateHotspot("study.desk", { x: 0.6, y: 0.1, width: 0.1, height: 0.1 }, {
          shape: "polygon",
          points: [{ x: 0, y: 0 }, { x: 1, y: 1 }],
        }),
      ),
      [{ severity: "error", code: "polygon", message: "study.desk requires at least three polygon points", hotspotId: "study.desk" }],
    ],
    [
      "missing-required, also when disabled",
      roomTemplate({ hotspots: [{ ...chair, enabled: false }] }),
      [
        {
          severity: "warning",
          code: "missing-required",
          message: "Missing required Chair / writing entrance; accessible menu fallback will be used",
          hotspotId: "study.chair",
        },
        {
          severity: "warning",
          code: "missing-required",
          message: "Missing required Manuscript / typewriter; accessible menu fallback will be used",
          hotspotId: "study.manuscript",
        },
      ],
    ],
    [
      "heavy-overlap of a small hotspot inside a large one",
      withHotspots(templateHotspot("study.desk", { x: 0.15, y: 0.6, width: 0.05, height: 0.05 })),
      [{ severity: "warning", code: "heavy-overlap", message: "study.chair heavily overlaps study.desk" }],
    ],
    [
      "absolute-path",
      roomTemplate({ image: "C:\\rooms\\day.webp", variants: { night: "file:///rooms/night.webp" } }),
      [
        { severity: "error", code: "absolute-path", message: "Template asset must be relative: C:\\rooms\\day.webp" },
        { severity: "error", code: "absolute-path", message: "Template asset must be relative: file:///rooms/night.webp" },
      ],
    ],
    [
      "aspect-mismatch",
      roomTemplate({ aspectRatio: 1.6 }),
      [{ severity: "warning", code: "aspect-mismatch", message: "Declared aspect ratio does not match image dimensions" }],
    ],
    [
      "safe-area-out-of-bounds",
      roomTemplate({ safeArea: { x: 0.5, y: 0.1, width: 0.6, height: 0.5 } }),
      [
        {
          severity: "error",
          code: "safe-area-out-of-bounds",
          message: "Safe area must be a positive normalized rectangle within the scene",
        },
      ],
    ],
    [
      "challenge-anchor-out-of-bounds",
      roomTemplate({ challengeCardAnchor: { x: 0.1, y: 0.1, width: 0, height: 0.2 } }),
      [
        {
          severity: "error",
          code: "challenge-anchor-out-of-bounds",
          message: "Challenge card anchor must be a positive normalized rectangle within the scene",
        },
      ],
    ],
  ])("reports %s", (_name, candidate, issues) => {
    expect(validateRoomTemplate(candidate)).toStrictEqual(issues);
  });

  it("gives the steps' issues in their order", () => {
    const candidate = roomTemplate({
      aspectRatio: 1.6,
      image: "//server/day.webp",
      hotspots: [manuscript, templateHotspot("study.globe", manuscript.geometry)],
    });
    expect(validateRoomTemplate(candidate).map((issue) => issue.code)).toEqual([
      "unknown-hotspot",
      "missing-required",
      "heavy-overlap",
      "absolute-path",
      "aspect-mismatch",
    ]);
  });

  it.each([
    ["a 0.01 × 0.01 hotspot", 0.01, true],
    ["a 0.0123 × 0.0123 hotspot (area 0.00015129)", 0.0123, false],
  ])("takes %s as very small: %s", (_name, side, small) => {
    const issues = validateRoomTemplate(withHotspots(templateHotspot("study.desk", { x: 0.8, y: 0.1, width: side, height: side })));
    expect(issues.some((issue) => issue.code === "very-small")).toBe(small);
  });

  it.each([
    [1.78, false],
    [1.6, true],
  ])("with 3840 × 2160 pixels, aspect ratio %s mismatches: %s", (aspectRatio, mismatch) => {
    const issues = validateRoomTemplate(roomTemplate({ aspectRatio }));
    expect(issues.some((issue) => issue.code === "aspect-mismatch")).toBe(mismatch);
  });

  it.each([
    ["C:\\rooms\\day.webp", true],
    ["c:/rooms/day.webp", true],
    ["\\\\server\\day.webp", true],
    ["//server/day.webp", true],
    ["FILE:///day.webp", true],
    ["/room-templates/classic-study/day.webp", false],
    ["images/day.webp", false],
  ])("image %s is absolute: %s", (image, absolute) => {
    const issues = validateRoomTemplate(roomTemplate({ image }));
    expect(issues.some((issue) => issue.code === "absolute-path")).toBe(absolute);
  });

  it("checks the overlay assets too, foreground before animation", () => {
    const overlay = (id: string, asset: string) => ({ id, asset, rect: { x: 0, y: 0, width: 1, height: 1 } });
    const issues = validateRoomTemplate(
      roomTemplate({
        foregroundOverlays: [overlay("a", "D:/front.webp")],
        animationOverlays: [overlay("b", "file:anim.webp")],
      }),
    );
    expect(issues.map((issue) => issue.message)).toEqual([
      "Template asset must be relative: D:/front.webp",
      "Template asset must be relative: file:anim.webp",
    ]);
  });

  it("gives a zero-area hotspot under another no overlap warning", () => {
    const flat = templateHotspot("study.desk", { x: 0.15, y: 0.6, width: 0, height: 0.1 });
    expect(hotspotOverlapRatio(chair, flat)).toBe(0);
    const codes = validateRoomTemplate(withHotspots(flat)).map((issue) => issue.code);
    expect(codes).toContain("zero-size");
    expect(codes).not.toContain("heavy-overlap");
  });

  it.each([
    ["the same rectangle", chair.geometry, 1],
    ["a rectangle apart", { x: 0.7, y: 0.1, width: 0.1, height: 0.1 }, 0],
    ["rectangles that only touch", { x: 0.3, y: 0.5, width: 0.1, height: 0.1 }, 0],
    ["half of the smaller inside", { x: 0.25, y: 0.6, width: 0.1, height: 0.1 }, 0.5],
  ])("takes the overlap ratio of %s", (_name, geometry, ratio) => {
    expect(hotspotOverlapRatio(chair, templateHotspot("other", geometry))).toBeCloseTo(ratio, 10);
  });

  it.each<[string, unknown, string[]]>([
    ["a number", 5, [": Invalid input: expected object, received number"]],
    ["null", null, [": Invalid input: expected object, received null"]],
    ["version 2", { ...roomTemplate(), compatibilityVersion: 2 }, ["compatibilityVersion: Invalid input: expected 1"]],
    [
      "a hotspot's coordinate",
      roomTemplate({ hotspots: [templateHotspot("study.chair", { x: 1.5, y: 0, width: 0.1, height: 0.1 })] }),
      ["hotspots.0.geometry.x: Too big: expected number to be <=1"],
    ],
  ])("reports %s as schema errors with their path", (_name, candidate, messages) => {
    const issues = validateRoomTemplate(candidate);
    expect(issues.map((issue) => issue.message)).toEqual(messages);
    expect(issues.every((issue) => issue.severity === "error" && issue.code === "schema" && !issue.hotspotId)).toBe(true);
  });

  it.each<[string, unknown]>([
    ["undefined", undefined],
    ["a string", "room"],
    ["a list", [roomTemplate()]],
    ["an empty object", {}],
    ["hotspots that are not a list", { ...roomTemplate(), hotspots: { length: 2 } }],
    ["an infinite size", { ...roomTemplate(), imageWidth: Infinity }],
  ])("returns issues for %s and never throws", (_name, candidate) => {
    const issues = validateRoomTemplate(candidate);
    expect(issues.length).toBeGreaterThan(0);
    expect(issues.every((issue) => issue.code === "schema")).toBe(true);
  });
});
