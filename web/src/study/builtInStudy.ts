// What a built-in Study carries: the data of a study package (manifest, hotspots and
// regions) and the page folder its pictures and videos are served from.
import type { PackageOutline, PackageHotspotsFile, PackageRegion, PackageRegionsFile } from "./packageFiles";
import type { StudyAnimationAsset, StudyManifest } from "./studyManifest";

export interface BuiltInStudy {
  readonly manifest: StudyManifest;
  readonly hotspots: PackageHotspotsFile;
  readonly regions: PackageRegionsFile;
  /** Page folder of the Study's files, without a trailing "/". */
  readonly assetFolder: string;
  /** First part of the ids of its dynamic displays ("default-storyAtlas"). */
  readonly displayIdPrefix: string;
}

/** Four corners, clockwise from the top left, as x, y pairs relative to the bounds. */
export function outline(...corners: [number, number, number, number, number, number, number, number]): PackageOutline {
  return [0, 2, 4, 6].map((at) => ({ x: corners[at]!, y: corners[at + 1]! }));
}

export const kCandleAssetId = "asset.candleFlame.1";

/** The candle-flame loop both built-in Studies play. */
export const kCandleAnimationAsset: StudyAnimationAsset = {
  id: kCandleAssetId,
  type: "video",
  path: "animations/candle-flame-1.webm",
  mimeType: "video/webm",
  durationSeconds: 30.75,
  hasAlpha: false,
  backgroundMode: "black",
};

/** A candle region of a built-in Study: the flame video screened over the plate. */
export function builtInCandleRegion(
  id: string,
  bounds: PackageRegion["bounds"],
  points: PackageOutline,
): PackageRegion {
  return {
    id,
    type: "candleFlame",
    bounds,
    points,
    opacity: 0.92,
    blendMode: "screen",
    fit: "cover",
    zIndex: 7,
    assetId: kCandleAssetId,
    playbackRate: 1,
    startOffsetSeconds: 0,
    loop: true,
    muted: true,
    glow: { enabled: true, radius: 0.025, intensity: 0.15, flickerAmount: 0.05, tint: "amber" },
    reducedMotion: { mode: "hidden" },
  };
}
