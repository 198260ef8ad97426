// The built-in Studies as templates, checked against the values they are specified with.
import { describe, expect, it } from "vitest";
import {
  builtInRoomTemplates,
  kDefaultRoomTemplate,
  validateRoomTemplate,
  type RoomTemplate,
  type RoomTemplateFeature,
} from ".";

const [fennick, mossgate] = builtInRoomTemplates as [RoomTemplate, RoomTemplate];

// id, label, feature, Fennick Cottage bounds, Mossgate Study bounds.
const kHotspots: [string, string, RoomTemplateFeature, number[], number[]][] = [
  ["study.chair", "Sit and write", "writing", [0.333, 0.575, 0.229, 0.42], [0.395, 0.666, 0.156, 0.327]],
  ["study.manuscript", "Open manuscript", "open-book", [0.535, 0.746, 0.164, 0.111], [0.425, 0.603, 0.104, 0.066]],
  ["study.characterFrame", "Character display", "characters", [0.188, 0.618, 0.084, 0.118], [0.273, 0.613, 0.041, 0.098]],
  ["study.globe", "Maps", "atlas", [0.64, 0.136, 0.208, 0.219], [0.032, 0.086, 0.174, 0.276]],
  ["study.placesPainting", "Places", "places", [0.664, 0.404, 0.123, 0.141], [0.652, 0.624, 0.102, 0.136]],
  ["study.timelineClock", "Timeline", "timeline", [0.301, 0.229, 0.191, 0.277], [0.231, 0.155, 0.067, 0.171]],
  ["study.loreBook", "Lore", "lore", [0, 0.466, 0.134, 0.148], [0.775, 0.215, 0.099, 0.106]],
  ["study.researchStack", "Research", "research", [0, 0.209, 0.134, 0.246], [0.909, 0.169, 0.088, 0.15]],
  ["study.notesJournal", "Notes", "notes", [0.243, 0.731, 0.093, 0.094], [0.23, 0.734, 0.164, 0.138]],
  ["study.storyThreads", "Story threads", "story-threads", [0.109, 0.749, 0.124, 0.094], [0.551, 0.759, 0.167, 0.171]],
  ["study.itemsDrawer", "Items", "items", [0.562, 0.614, 0.031, 0.129], [0.254, 0.355, 0.057, 0.219]],
  ["study.organisationsFolio", "Organisations", "organisations", [0.001, 0.001, 0.131, 0.241], [0.87, 0.023, 0.081, 0.138]],
  ["study.archiveCabinet", "Story World", "archive", [0.62, 0.869, 0.191, 0.09], [0.15, 0.909, 0.159, 0.087]],
];

const kMossgateOrder = [
  "study.chair",
  "study.manuscript",
  "study.globe",
  "study.timelineClock",
  "study.loreBook",
  "study.storyThreads",
  "study.notesJournal",
  "study.researchStack",
  "study.organisationsFolio",
  "study.archiveCabinet",
  "study.itemsDrawer",
  "study.characterFrame",
  "study.placesPainting",
];

const rect = ([x, y, width, height]: number[]) => ({ x, y, width, height });

describe("the built-in room templates", () => {
  it.each([
    [
      fennick,
      {
        id: "fennick-cottage-study",
        name: "Fennick Cottage",
        author: "Vellumwick",
        version: 1,
        description: "Relax into your writing ritual in this bright cottage study.",
        folder: "/study-themes/default-fennick",
        placement: { enabled: true, x: 0.665722294209644, y: 0.6799258901950036, width: 0.07843030145218137, rotationDegrees: 4.9 },
      },
    ],
    [
      mossgate,
      {
        id: "mossgate-study",
        name: "Mossgate Study",
        author: "Vellumwick",
        version: 1,
        description:
          "A warmly timbered writing burrow overlooking rolling green countryside, filled with maps, travel keepsakes and the comforts of home.",
        folder: "/study-themes/mossgate-study",
        placement: { enabled: true, x: 0.7416, y: 0.8059, width: 0.1105, rotationDegrees: 6.9 },
      },
    ],
  ])("$name carries its identity, plates and certificate placement", (template, expected) => {
    expect(template).toMatchObject({
      compatibilityVersion: 1,
      id: expected.id,
      name: expected.name,
      description: expected.description,
      author: expected.author,
      version: expected.version,
      image: expected.folder + "/images/day.webp",
      imageWidth: 3840,
      imageHeight: 2160,
      aspectRatio: 3840 / 2160,
      fit: "cover",
      thumbnail: expected.folder + "/images/thumbnail.webp",
      variants: { day: expected.folder + "/images/day.webp", night: expected.folder + "/images/night.webp" },
    });
    expect(template.completionCertificatePlacement).toStrictEqual({ ...expected.placement, anchor: "top-left", layer: 19 });
    expect(template).not.toHaveProperty("foregroundOverlays");
    expect(template).not.toHaveProperty("animationOverlays");
  });

  it("puts Fennick Cottage first, as the default", () => {
    expect(kDefaultRoomTemplate).toBe(fennick);
    expect(builtInRoomTemplates.map((template) => template.id)).toEqual(["fennick-cottage-study", "mossgate-study"]);
  });

  it("lists Fennick Cottage's hotspots in the table's order and Mossgate's in its own", () => {
    expect(fennick.hotspots.map((hotspot) => hotspot.id)).toEqual(kHotspots.map(([id]) => id));
    expect(mossgate.hotspots.map((hotspot) => hotspot.id)).toEqual(kMossgateOrder);
  });

  it.each(kHotspots)("converts %s in both Studies", (id, label, feature, fennickBounds, mossgateBounds) => {
    for (const [template, bounds, descriptor] of [
      [fennick, fennickBounds, label],
      [mossgate, mossgateBounds, label],
    ] as const) {
      const hotspot = template.hotspots.find((candidate) => candidate.id === id);
      expect(hotspot).toMatchObject({
        id,
        feature,
        label,
        accessibleLabel: label,
        shape: "polygon",
        geometry: rect(bounds),
        hoverTreatment: "label",
        clickTreatment: "focus-then-open",
        tooltip: label,
        descriptor,
        enabled: true,
        cursor: "zoom-in",
      });
      expect(hotspot?.points).toHaveLength(4);
      for (const point of hotspot?.points ?? []) {
        expect(point.x).toBeGreaterThanOrEqual(0);
        expect(point.x).toBeLessThanOrEqual(1);
        expect(point.y).toBeGreaterThanOrEqual(0);
        expect(point.y).toBeLessThanOrEqual(1);
      }
    }
  });

  it("makes Fennick Cottage's effects from its regions in order, leaving out the portrait", () => {
    const folder = "/study-themes/default-fennick/";
    expect(fennick.effects?.map(({ clipPolygon: _outline, ...effect }) => effect)).toStrictEqual([
      {
        id: "region.fireAnimation.1787084452976",
        type: "fireplace",
        enabled: true,
        rect: { x: 0.885, y: 0.6297, width: 0.0826, height: 0.1439 },
        asset: folder + "animations/region.fireAnimation.1787084452976.webm",
        blendMode: "screen",
        variants: ["night"],
        opacity: 0.72,
      },
      {
        id: "region.candleFlame.1787084634339",
        type: "candleFlame",
        enabled: true,
        rect: { x: 0.6169, y: 0.5672, width: 0.0141, height: 0.0495 },
        asset: folder + "animations/candle-flame-1.webm",
        blendMode: "screen",
        opacity: 0.92,
        playbackRate: 1,
        startOffsetSeconds: 0,
        reducedMotionMode: "hidden",
        glow: { enabled: true, radius: 0.025, intensity: 0.15, flickerAmount: 0.05, tint: "amber" },
      },
    ]);
    expect(fennick.effects?.every((effect) => effect.clipPolygon?.length === 4)).toBe(true);
  });

  it("makes Mossgate Study's candle before its fire, as its regions list them", () => {
    expect(mossgate.effects?.map((effect) => [effect.id, effect.type, effect.rect, effect.opacity])).toEqual([
      ["region.candleFlame.1787963735102", "candleFlame", { x: 0.8964, y: 0.6856, width: 0.0297, height: 0.0768 }, 0.92],
      ["region.fireAnimation.1787963788849", "fireplace", { x: 0.0855, y: 0.6282, width: 0.0683, height: 0.1439 }, 0.7],
    ]);
    expect(mossgate.effects?.[1]?.asset).toBe(
      "/study-themes/mossgate-study/animations/region.fireAnimation.1787963788849.webm",
    );
  });

  it.each([
    [fennick, "default"],
    [mossgate, "mossgate"],
  ])("gives $name the character, map and place displays of its hotspots", (template, prefix) => {
    const bounds = (id: string) => template.hotspots.find((hotspot) => hotspot.id === id);
    expect(template.dynamicDisplays).toStrictEqual([
      ["characterPortrait", "openCharacters", "Open displayed Character", "study.characterFrame"],
      ["storyAtlas", "openStoryAtlas", "Open displayed Story Atlas", "study.globe"],
      ["placeImage", "openPlaces", "Open displayed Place", "study.placesPainting"],
    ].map(([source, action, accessibleLabel, hotspotId]) => ({
      id: `${prefix}-${source}`,
      source,
      action,
      rect: bounds(hotspotId!)?.geometry,
      points: bounds(hotspotId!)?.points,
      fit: "cover",
      focalPoint: { x: 0.5, y: 0.5 },
      zIndex: 3,
      accessibleLabel,
    })));
  });

  it.each([fennick, mossgate])("$name passes validation, warned only of the package names", (template) => {
    const issues = validateRoomTemplate(template);
    expect(issues.filter((issue) => issue.severity === "error")).toEqual([]);
    expect(issues.filter((issue) => issue.code === "unknown-hotspot").map((issue) => issue.hotspotId).sort()).toEqual([
      "study.characterFrame",
      "study.globe",
    ]);
  });
});
