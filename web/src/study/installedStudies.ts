// Installed study packages as room templates. Their files are read again through the
// file protocol and checked by the page's own rules before anything is built from them.
import type { z } from "zod";
import { fileProtocolAddress, invoke } from "../app";
import { withoutUndefined } from "./defined";
import { centrePoint } from "./geometry";
import {
  PackageHotspotsFile,
  PackageRegionsFile,
  type DisplayAction,
  type DisplaySource,
  type PackageRegion,
} from "./packageFiles";
import { packageHotspotToTemplateHotspot } from "./packageHotspots";
import {
  kCharacterFrameOverlayId,
  type CharacterFrameOverlay,
  type DynamicDisplay,
  type RoomTemplate,
  type TemplateEffect,
  type TemplateHotspot,
} from "./roomTemplate";
import { installedRoomTemplateId } from "./roomTemplateIds";
import {
  certificatePlacementOf,
  clipPolygonOf,
  cssBlendModeOf,
  defaultVariantImage,
  effectGlowOf,
  templateVersionOf,
} from "./studyConversion";
import { InstalledStudyTheme, type StudyManifest } from "./studyManifest";

/**
 * The page address of `packagePath` inside the installed Study at `installationPath`:
 * the two joined with "/" (one trailing "/" of the folder dropped), through the file
 * protocol. A backslash is an ordinary character in a file name here, so it is
 * neither a separator nor turned into one.
 */
export function installedStudyFileUrl(installationPath: string, packagePath: string): string {
  const folder = installationPath.endsWith("/") ? installationPath.slice(0, -1) : installationPath;
  return fileProtocolAddress(folder + "/" + packagePath);
}

// An empty picture for a character frame that names none.
const kEmptyPicture = "data:image/svg+xml," + encodeURIComponent('<svg xmlns="http://www.w3.org/2000/svg"/>');

async function readPackageFile<T>(address: string, packagePath: string, schema: z.ZodType<T>): Promise<T> {
  const reply = await fetch(address);
  if (!reply.ok) throw new Error(`Installed Study file is unavailable: ${packagePath}`);
  let json: unknown;
  try {
    json = await reply.json();
  } catch {
    throw new Error(`Installed Study file is not JSON: ${packagePath}`);
  }
  const parsed = schema.safeParse(json);
  if (!parsed.success) throw new Error(`Installed Study file is malformed: ${packagePath}`);
  return parsed.data;
}

/** The typewriter stands in for a missing chair (first) and a missing manuscript (last). */
function withTypewriterCopies(hotspots: TemplateHotspot[]): TemplateHotspot[] {
  const typewriter = hotspots.find((hotspot) => hotspot.id === "study.typewriter");
  if (!typewriter) return hotspots;
  const has = (id: string) => hotspots.some((hotspot) => hotspot.id === id);
  const chair: TemplateHotspot[] = has("study.chair")
    ? []
    : [
        {
          ...typewriter,
          id: "study.chair",
          feature: "writing",
          label: "Sit and write",
          accessibleLabel: "Sit and write",
          descriptor: "Write",
        },
      ];
  const manuscript: TemplateHotspot[] = has("study.manuscript")
    ? []
    : [
        {
          ...typewriter,
          id: "study.manuscript",
          feature: "open-book",
          label: "Open manuscript",
          accessibleLabel: "Open manuscript",
          descriptor: typewriter.descriptor ?? "Manuscript",
        },
      ];
  return [...chair, ...hotspots, ...manuscript];
}

const kDefaultLabels: Record<DisplaySource, string> = {
  storyAtlas: "Open Story Atlas",
  placeImage: "Open displayed Place",
  characterPortrait: "Open displayed Character",
};

const kDefaultActions: Record<DisplaySource, DisplayAction> = {
  storyAtlas: "openStoryAtlas",
  placeImage: "openPlaces",
  characterPortrait: "openCharacters",
};

const kDerivedDisplays: readonly [string, DisplaySource][] = [
  ["study.characterFrame", "characterPortrait"],
  ["study.globe", "storyAtlas"],
  ["study.placesPainting", "placeImage"],
];

function dynamicDisplaysOf(
  regions: readonly PackageRegion[],
  hotspots: PackageHotspotsFile["hotspots"],
  address: (path: string) => string,
): DynamicDisplay[] {
  const displays: DynamicDisplay[] = [];
  for (const region of regions) {
    if (region.type !== "dynamicDisplay" || !region.contentSource) continue;
    const source = region.contentSource;
    displays.push(
      withoutUndefined({
        id: region.id,
        source,
        action: region.action ?? kDefaultActions[source],
        rect: { ...region.bounds },
        points: clipPolygonOf(region),
        fit: region.fit ?? "cover",
        focalPoint: region.focalPoint ? { ...region.focalPoint } : centrePoint(),
        fallbackAsset: region.fallbackAsset && address(region.fallbackAsset),
        overlayAsset: region.overlayAsset && address(region.overlayAsset),
        zIndex: region.zIndex,
        accessibleLabel: region.accessibleLabel ?? kDefaultLabels[source],
      }),
    );
  }
  const portrait = regions.find((region) => region.type === "characterPortrait");
  if (portrait && !displays.some((display) => display.source === "characterPortrait")) {
    displays.push(
      withoutUndefined({
        id: portrait.id,
        source: "characterPortrait",
        action: "openCharacters",
        rect: { ...portrait.bounds },
        points: clipPolygonOf(portrait),
        fit: portrait.fit ?? "cover",
        focalPoint: centrePoint(),
        overlayAsset: portrait.fallbackAsset && address(portrait.fallbackAsset),
        zIndex: portrait.zIndex,
        accessibleLabel: kDefaultLabels.characterPortrait,
      }),
    );
  }
  for (const [hotspotId, source] of kDerivedDisplays) {
    if (displays.some((display) => display.source === source)) continue;
    const hotspot = hotspots.find((candidate) => candidate.id === hotspotId);
    if (!hotspot) continue;
    displays.push(
      withoutUndefined({
        id: "derived-" + source,
        source,
        action: kDefaultActions[source],
        rect: { ...hotspot.bounds },
        points: hotspot.points?.map((point) => ({ ...point })),
        fit: "cover",
        focalPoint: centrePoint(),
        zIndex: 3,
        accessibleLabel: kDefaultLabels[source],
      }),
    );
  }
  return displays;
}

function lightEffect(
  region: PackageRegion,
  kind: "fireplace" | "lighthouse",
  address: (path: string) => string,
): TemplateEffect {
  return withoutUndefined({
    id: kind,
    type: kind,
    enabled: true,
    rect: { ...region.bounds },
    asset: region.animation && address(region.animation),
    poster: region.reducedMotionFallback && address(region.reducedMotionFallback),
    blendMode: cssBlendModeOf(region.blendMode),
    clipPolygon: clipPolygonOf(region),
  });
}

function effectsOf(
  regions: readonly PackageRegion[],
  manifest: StudyManifest,
  address: (path: string) => string,
): TemplateEffect[] {
  const fires = regions
    .filter((region) => region.type === "fireAnimation")
    .map((region) => lightEffect(region, "fireplace", address));
  const lighthouse = regions.find((region) => region.type === "lighthouseLight");
  const candles = regions.flatMap((region): TemplateEffect[] => {
    if (region.type !== "candleFlame") return [];
    const asset = manifest.animationAssets?.find((candidate) => candidate.id === region.assetId);
    if (!asset) return [];
    return [
      withoutUndefined({
        id: region.id,
        type: "candleFlame",
        enabled: true,
        rect: { ...region.bounds },
        asset: address(asset.path),
        poster: region.reducedMotionFallback && address(region.reducedMotionFallback),
        blendMode: cssBlendModeOf(region.blendMode) ?? "screen",
        clipPolygon: clipPolygonOf(region),
        variants: region.variants && [...region.variants],
        rotation: region.rotation,
        opacity: region.opacity,
        playbackRate: region.playbackRate,
        startOffsetSeconds: region.startOffsetSeconds,
        mirrorX: region.mirrorX,
        sourceCrop: region.sourceCrop && { ...region.sourceCrop },
        reducedMotionMode: region.reducedMotion?.mode ?? "hidden",
        glow: effectGlowOf(region.glow),
      }),
    ];
  });
  return [...fires, ...(lighthouse ? [lightEffect(lighthouse, "lighthouse", address)] : []), ...candles];
}

function characterFrameOf(
  regions: readonly PackageRegion[],
  address: (path: string) => string,
): CharacterFrameOverlay[] {
  const portrait = regions.find((region) => region.type === "characterPortrait");
  if (!portrait) return [];
  return [
    withoutUndefined({
      id: kCharacterFrameOverlayId,
      asset: portrait.fallbackAsset ? address(portrait.fallbackAsset) : kEmptyPicture,
      rect: { ...portrait.bounds },
      clipPolygon: clipPolygonOf(portrait),
      zIndex: portrait.zIndex,
      rotation: portrait.rotation,
      fit: portrait.fit,
    }),
  ];
}

/**
 * The room template of an installed Study (any value; it is checked as an
 * installation record first), with the id "installed:{themeId}". Fetches its hotspots
 * file and, when the manifest names one, its regions file. Rejects with "Installed
 * Study file is unavailable: {path}" when a file cannot be fetched, and with an error
 * of its own when the record, a file or the plates are unusable. Not validated.
 */
export async function installedStudyToRoomTemplate(study: unknown): Promise<RoomTemplate> {
  const record = InstalledStudyTheme.safeParse(study);
  if (!record.success) throw new Error("Installed Study record is malformed");
  const { manifest, installationPath } = record.data;
  const address = (path: string) => installedStudyFileUrl(installationPath, path);
  const image = defaultVariantImage(manifest, "day");
  if (image === undefined) throw new Error("Installed Study has no plates");
  const [hotspotsFile, regionsFile] = await Promise.all([
    readPackageFile(address(manifest.hotspotsFile), manifest.hotspotsFile, PackageHotspotsFile),
    manifest.regionsFile
      ? readPackageFile(address(manifest.regionsFile), manifest.regionsFile, PackageRegionsFile)
      : Promise.resolve({ schemaVersion: 1 as const, regions: [] }),
  ]);
  const regions = regionsFile.regions;
  const hotspots = withTypewriterCopies(
    hotspotsFile.hotspots.map((hotspot) => packageHotspotToTemplateHotspot(hotspot, "installed")),
  );
  return withoutUndefined({
    compatibilityVersion: 1,
    id: installedRoomTemplateId(manifest.theme.id),
    name: manifest.theme.name,
    description: manifest.theme.description ?? "",
    author: manifest.theme.author,
    version: templateVersionOf(manifest.theme.version),
    image: address(image),
    imageWidth: manifest.canvas.width,
    imageHeight: manifest.canvas.height,
    aspectRatio: manifest.canvas.width / manifest.canvas.height,
    fit: "cover",
    completionCertificatePlacement: certificatePlacementOf(manifest.completionCertificatePlacement),
    thumbnail: manifest.thumbnail ? address(manifest.thumbnail) : undefined,
    variants: Object.fromEntries(Object.entries(manifest.variants).map(([name, path]) => [name, address(path)])),
    hotspots,
    effects: effectsOf(regions, manifest, address),
    foregroundOverlays: characterFrameOf(regions, address),
    dynamicDisplays: dynamicDisplaysOf(regions, hotspotsFile.hotspots, address),
  });
}

/**
 * The room templates of every installed Study, in the order the native list gives
 * (by theme name), converted at the same time; a Study whose conversion fails is
 * left out. Rejects when list_installed_study_themes fails.
 */
export async function loadInstalledRoomTemplates(): Promise<RoomTemplate[]> {
  const listed = await invoke<unknown>("list_installed_study_themes");
  const entries = Array.isArray(listed) ? listed : [];
  const converted = await Promise.allSettled(entries.map((entry) => installedStudyToRoomTemplate(entry)));
  return converted.flatMap((outcome) => (outcome.status === "fulfilled" ? [outcome.value] : []));
}
