// Mossgate Study, the second built-in Study: its package data. The embedded files under
// /study-themes/mossgate-study/ are written from these values.
import { builtInCandleRegion, kCandleAnimationAsset, outline, type BuiltInStudy } from "./builtInStudy";
import type { PackageBounds, PackageHotspot, PackageOutline } from "./packageFiles";

// Mossgate's hotspots show their label as the hint beside them.
function hotspot(
  id: string,
  label: string,
  requirement: PackageHotspot["requirement"],
  bounds: PackageBounds,
  points: PackageOutline,
): PackageHotspot {
  return { id, label, requirement, bounds, points, descriptor: label };
}

export const kMossgateStudy: BuiltInStudy = {
  assetFolder: "/study-themes/mossgate-study",
  displayIdPrefix: "mossgate",
  manifest: {
    schemaVersion: 1,
    theme: {
      id: "mossgate-study",
      name: "Mossgate Study",
      author: "Vellumwick",
      version: "1.0.1",
      description:
        "A warmly timbered writing burrow overlooking rolling green countryside, filled with maps, travel keepsakes and the comforts of home.",
    },
    compatibility: { minimumAppVersion: "0.1.0" },
    canvas: { width: 3840, height: 2160, aspectRatio: "3840:2160" },
    variants: { day: "images/day.webp", night: "images/night.webp" },
    thumbnail: "images/thumbnail.webp",
    hotspotsFile: "hotspots/hotspots.json",
    regionsFile: "regions/regions.json",
    animationAssets: [kCandleAnimationAsset],
    completionCertificatePlacement: {
      enabled: true,
      x: 0.7416,
      y: 0.8059,
      width: 0.1105,
      rotationDegrees: 6.9,
      anchor: "top-left",
      layer: 19,
    },
  },
  hotspots: {
    schemaVersion: 1,
    hotspots: [
      hotspot(
        "study.chair",
        "Sit and write",
        "required",
        { x: 0.395, y: 0.666, width: 0.156, height: 0.327 },
        outline(0.12, 0.02, 0.88, 0.02, 0.98, 0.98, 0.02, 0.98),
      ),
      hotspot(
        "study.manuscript",
        "Open manuscript",
        "required",
        { x: 0.425, y: 0.603, width: 0.104, height: 0.066 },
        outline(0.06, 0.12, 0.92, 0.04, 0.98, 0.9, 0.03, 0.96),
      ),
      hotspot(
        "study.globe",
        "Maps",
        "required",
        { x: 0.032, y: 0.086, width: 0.174, height: 0.276 },
        outline(0.04, 0.03, 0.96, 0.05, 0.97, 0.97, 0.03, 0.95),
      ),
      hotspot(
        "study.timelineClock",
        "Timeline",
        "recommended",
        { x: 0.231, y: 0.155, width: 0.067, height: 0.171 },
        outline(0.1, 0.02, 0.9, 0.02, 0.96, 0.98, 0.04, 0.98),
      ),
      hotspot(
        "study.loreBook",
        "Lore",
        "recommended",
        { x: 0.775, y: 0.215, width: 0.099, height: 0.106 },
        outline(0.05, 0.1, 0.95, 0.04, 0.97, 0.92, 0.03, 0.96),
      ),
      hotspot(
        "study.storyThreads",
        "Story threads",
        "recommended",
        { x: 0.551, y: 0.759, width: 0.167, height: 0.171 },
        outline(0.04, 0.06, 0.95, 0.03, 0.97, 0.95, 0.03, 0.97),
      ),
      hotspot(
        "study.notesJournal",
        "Notes",
        "recommended",
        { x: 0.23, y: 0.734, width: 0.164, height: 0.138 },
        outline(0.05, 0.14, 0.93, 0.05, 0.97, 0.87, 0.07, 0.96),
      ),
      hotspot(
        "study.researchStack",
        "Research",
        "recommended",
        { x: 0.909, y: 0.169, width: 0.088, height: 0.15 },
        outline(0.06, 0.04, 0.94, 0.06, 0.97, 0.97, 0.03, 0.95),
      ),
      hotspot(
        "study.organisationsFolio",
        "Organisations",
        "optional",
        { x: 0.87, y: 0.023, width: 0.081, height: 0.138 },
        outline(0.06, 0.04, 0.94, 0.04, 0.95, 0.96, 0.05, 0.96),
      ),
      hotspot(
        "study.archiveCabinet",
        "Story World",
        "recommended",
        { x: 0.15, y: 0.909, width: 0.159, height: 0.087 },
        outline(0.03, 0.08, 0.97, 0.05, 0.98, 0.97, 0.02, 0.97),
      ),
      hotspot(
        "study.itemsDrawer",
        "Items",
        "optional",
        { x: 0.254, y: 0.355, width: 0.057, height: 0.219 },
        outline(0.08, 0.03, 0.92, 0.03, 0.94, 0.97, 0.06, 0.97),
      ),
      hotspot(
        "study.characterFrame",
        "Character display",
        "required",
        { x: 0.273, y: 0.613, width: 0.041, height: 0.098 },
        outline(0.08, 0.04, 0.94, 0.06, 0.92, 0.96, 0.06, 0.94),
      ),
      hotspot(
        "study.placesPainting",
        "Places",
        "recommended",
        { x: 0.652, y: 0.624, width: 0.102, height: 0.136 },
        outline(0.05, 0.04, 0.95, 0.06, 0.96, 0.96, 0.04, 0.95),
      ),
    ],
  },
  regions: {
    schemaVersion: 1,
    regions: [
      builtInCandleRegion(
        "region.candleFlame.1787963735102",
        { x: 0.8964, y: 0.6856, width: 0.0297, height: 0.0768 },
        outline(0.22, 0.02, 0.78, 0.02, 0.88, 0.98, 0.12, 0.98),
      ),
      {
        id: "region.fireAnimation.1787963788849",
        type: "fireAnimation",
        bounds: { x: 0.0855, y: 0.6282, width: 0.0683, height: 0.1439 },
        points: outline(0.07, 0.05, 0.93, 0.05, 0.97, 0.98, 0.03, 0.98),
        opacity: 0.7,
        blendMode: "screen",
        fit: "stretch",
        animation: "animations/region.fireAnimation.1787963788849.webm",
        zIndex: 5,
        variants: ["night"],
      },
    ],
  },
};
