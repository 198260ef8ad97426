// The built-in Studies as room templates, built once when the page starts.
import type { BuiltInStudy } from "./builtInStudy";
import { kBuiltInStudies } from "./builtInStudies";
import { withoutUndefined } from "./defined";
import { centrePoint } from "./geometry";
import { packageHotspotToTemplateHotspot } from "./packageHotspots";
import type { DisplayAction, DisplaySource, PackageRegion } from "./packageFiles";
import type { DynamicDisplay, RoomTemplate, TemplateEffect } from "./roomTemplate";
import {
  certificatePlacementOf,
  clipPolygonOf,
  cssBlendModeOf,
  defaultVariantImage,
  effectGlowOf,
  templateVersionOf,
} from "./studyConversion";

const kBuiltInDisplays: readonly [string, DisplaySource, DisplayAction, string][] = [
  ["study.characterFrame", "characterPortrait", "openCharacters", "Open displayed Character"],
  ["study.globe", "storyAtlas", "openStoryAtlas", "Open displayed Story Atlas"],
  ["study.placesPainting", "placeImage", "openPlaces", "Open displayed Place"],
];

function regionEffect(
  study: BuiltInStudy,
  region: PackageRegion,
  address: (path: string) => string,
): TemplateEffect | undefined {
  const rect = { ...region.bounds };
  const clipPolygon = clipPolygonOf(region);
  if (region.type === "candleFlame") {
    const asset = study.manifest.animationAssets?.find((candidate) => candidate.id === region.assetId);
    if (!asset) return undefined;
    return withoutUndefined<TemplateEffect>({
      id: region.id,
      type: "candleFlame",
      enabled: true,
      rect,
      asset: address(asset.path),
      blendMode: cssBlendModeOf(region.blendMode) ?? "screen",
      clipPolygon,
      variants: region.variants && [...region.variants],
      opacity: region.opacity,
      playbackRate: region.playbackRate,
      startOffsetSeconds: region.startOffsetSeconds,
      reducedMotionMode: region.reducedMotion?.mode ?? "hidden",
      glow: effectGlowOf(region.glow),
    });
  }
  if (region.type === "fireAnimation" || region.type === "lighthouseLight") {
    return withoutUndefined<TemplateEffect>({
      id: region.id,
      type: region.type === "fireAnimation" ? "fireplace" : "lighthouse",
      enabled: true,
      rect,
      asset: region.animation && address(region.animation),
      poster: region.reducedMotionFallback && address(region.reducedMotionFallback),
      blendMode: cssBlendModeOf(region.blendMode),
      clipPolygon,
      variants: region.variants && [...region.variants],
      opacity: region.opacity,
    });
  }
  return undefined;
}

/**
 * The room template of a built-in Study, every address its page folder, "/" and the
 * package path. Its character display uses the fallback frame, so it has no overlays.
 */
export function builtInStudyToRoomTemplate(study: BuiltInStudy): RoomTemplate {
  const { manifest } = study;
  const address = (path: string) => study.assetFolder + "/" + path;
  const hotspots = study.hotspots.hotspots;
  const effects = study.regions.regions.flatMap((region) => regionEffect(study, region, address) ?? []);
  const dynamicDisplays = kBuiltInDisplays.flatMap(([hotspotId, source, action, accessibleLabel]): DynamicDisplay[] => {
    const hotspot = hotspots.find((candidate) => candidate.id === hotspotId);
    if (!hotspot) return [];
    return [
      withoutUndefined({
        id: study.displayIdPrefix + "-" + source,
        source,
        action,
        rect: { ...hotspot.bounds },
        points: hotspot.points?.map((point) => ({ ...point })),
        fit: "cover",
        focalPoint: centrePoint(),
        zIndex: 3,
        accessibleLabel,
      }),
    ];
  });
  return withoutUndefined({
    compatibilityVersion: 1,
    id: manifest.theme.id,
    name: manifest.theme.name,
    description: manifest.theme.description ?? "",
    author: manifest.theme.author,
    version: templateVersionOf(manifest.theme.version),
    image: address(defaultVariantImage(manifest, "day") ?? ""),
    imageWidth: manifest.canvas.width,
    imageHeight: manifest.canvas.height,
    aspectRatio: manifest.canvas.width / manifest.canvas.height,
    fit: "cover",
    completionCertificatePlacement: certificatePlacementOf(manifest.completionCertificatePlacement),
    thumbnail: manifest.thumbnail ? address(manifest.thumbnail) : undefined,
    variants: Object.fromEntries(Object.entries(manifest.variants).map(([name, path]) => [name, address(path)])),
    hotspots: hotspots.map((hotspot) => packageHotspotToTemplateHotspot(hotspot, "built-in")),
    effects,
    dynamicDisplays,
  });
}

/** Fennick Cottage and Mossgate Study as templates; the first is the default. */
export const builtInRoomTemplates: readonly RoomTemplate[] = kBuiltInStudies.map(builtInStudyToRoomTemplate);

/** The default template, Fennick Cottage. */
export const kDefaultRoomTemplate: RoomTemplate = builtInRoomTemplates[0]!;
