// The package data the built-in Studies carry, against the values they are specified with.
import { describe, expect, it } from "vitest";
import { kBuiltInStudies, type BuiltInStudy, type PackageRegion } from ".";

const [fennick, mossgate] = kBuiltInStudies as [BuiltInStudy, BuiltInStudy];

const kCandleKeys = {
  type: "candleFlame",
  opacity: 0.92,
  blendMode: "screen",
  fit: "cover",
  zIndex: 7,
  assetId: "asset.candleFlame.1",
  playbackRate: 1,
  startOffsetSeconds: 0,
  loop: true,
  muted: true,
  glow: { enabled: true, radius: 0.025, intensity: 0.15, flickerAmount: 0.05, tint: "amber" },
  reducedMotion: { mode: "hidden" },
};

const kFire = (id: string, opacity: number) => ({
  id,
  type: "fireAnimation",
  opacity,
  blendMode: "screen",
  fit: "stretch",
  zIndex: 5,
  variants: ["night"],
  animation: `animations/${id}.webm`,
});

const withoutOutline = ({ points: _points, ...region }: PackageRegion) => region;

describe("the built-in Studies' package data", () => {
  it.each([
    [fennick, "fennick-cottage-study", "1.0.0", "/study-themes/default-fennick", "default"],
    [mossgate, "mossgate-study", "1.0.1", "/study-themes/mossgate-study", "mossgate"],
  ])("has the identity, canvas, plates and candle video of %#", (study, id, version, folder, prefix) => {
    expect(study.assetFolder).toBe(folder);
    expect(study.displayIdPrefix).toBe(prefix);
    expect(study.manifest).toMatchObject({
      schemaVersion: 1,
      theme: { id, author: "Vellumwick", version },
      canvas: { width: 3840, height: 2160, aspectRatio: "3840:2160" },
      variants: { day: "images/day.webp", night: "images/night.webp" },
      thumbnail: "images/thumbnail.webp",
      hotspotsFile: "hotspots/hotspots.json",
      regionsFile: "regions/regions.json",
      animationAssets: [
        {
          id: "asset.candleFlame.1",
          type: "video",
          path: "animations/candle-flame-1.webm",
          mimeType: "video/webm",
          durationSeconds: 30.75,
          hasAlpha: false,
          backgroundMode: "black",
        },
      ],
    });
  });

  it("has Fennick Cottage's portrait, fire and candle regions", () => {
    expect(fennick.regions.regions.map(withoutOutline)).toStrictEqual([
      {
        id: "region.characterPortrait.1787084405072",
        type: "characterPortrait",
        bounds: { x: 0.1876, y: 0.6147, width: 0.086, height: 0.1229 },
        opacity: 1,
        blendMode: "normal",
        fit: "cover",
        zIndex: 2,
      },
      { ...kFire("region.fireAnimation.1787084452976", 0.72), bounds: { x: 0.885, y: 0.6297, width: 0.0826, height: 0.1439 } },
      { ...kCandleKeys, id: "region.candleFlame.1787084634339", bounds: { x: 0.6169, y: 0.5672, width: 0.0141, height: 0.0495 } },
    ]);
  });

  it("has Mossgate Study's candle and fire regions", () => {
    expect(mossgate.regions.regions.map(withoutOutline)).toStrictEqual([
      { ...kCandleKeys, id: "region.candleFlame.1787963735102", bounds: { x: 0.8964, y: 0.6856, width: 0.0297, height: 0.0768 } },
      { ...kFire("region.fireAnimation.1787963788849", 0.7), bounds: { x: 0.0855, y: 0.6282, width: 0.0683, height: 0.1439 } },
    ]);
  });

  it.each([fennick, mossgate])("gives every hotspot and region of %# a four-point outline inside its bounds", (study) => {
    for (const shape of [...study.hotspots.hotspots, ...study.regions.regions]) {
      expect(shape.points).toHaveLength(4);
      for (const { x, y } of shape.points ?? []) {
        expect(x >= 0 && x <= 1 && y >= 0 && y <= 1).toBe(true);
      }
    }
  });

  it.each([
    [fennick, undefined],
    [mossgate, "label"],
  ])("gives the hotspots of %# no focus behaviour and the descriptor %s", (study, descriptor) => {
    for (const hotspot of study.hotspots.hotspots) {
      expect(hotspot.focusBehaviour).toBeUndefined();
      expect(hotspot.descriptor).toBe(descriptor === "label" ? hotspot.label : undefined);
    }
  });
});
