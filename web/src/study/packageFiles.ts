// The hotspots and regions files of a study package, as the page reads them. The
// native side checked them at installation; the page checks them again because it
// builds file addresses from their paths.
import { z } from "zod";

export const kUnsafePackagePath = "Path must be safe and package-relative";

/**
 * Whether `path` stays inside its package: non-empty, no backslash, not rooted,
 * no scheme ("file:", "C:") and no ".." segment.
 */
export function isSafePackagePath(path: string): boolean {
  if (path === "" || path.includes("\\") || path.startsWith("/")) return false;
  if (/^[A-Za-z]+:/.test(path)) return false;
  return !path.split("/").includes("..");
}

/** A path inside a package, refused with "Path must be safe and package-relative". */
export const PackagePath = z.string().refine(isSafePackagePath, { error: kUnsafePackagePath });
export type PackagePath = z.infer<typeof PackagePath>;

const kUnit = z.number().min(0).max(1);

export const PackagePoint = z.object({ x: kUnit, y: kUnit });
export type PackagePoint = z.infer<typeof PackagePoint>;

/** A rectangle of the canvas with a real area. */
export const PackageBounds = z.object({
  x: kUnit,
  y: kUnit,
  width: z.number().gt(0).max(1),
  height: z.number().gt(0).max(1),
});
export type PackageBounds = z.infer<typeof PackageBounds>;

/** Four corners relative to the bounds. */
export const PackageOutline = z.array(PackagePoint).length(4);
export type PackageOutline = z.infer<typeof PackageOutline>;

export const PackageMetadata = z.record(z.string(), z.union([z.string(), z.number(), z.boolean()]));
export type PackageMetadata = z.infer<typeof PackageMetadata>;

export const PackageHotspot = z.object({
  id: z.string().min(1),
  label: z.string().min(1),
  required: z.boolean().optional(),
  requirement: z.enum(["required", "recommended", "optional"]).optional(),
  bounds: PackageBounds,
  points: PackageOutline.optional(),
  tooltip: z.string().optional(),
  descriptor: z.string().optional(),
  hoverTreatment: z.enum(["label", "lift", "none"]).optional(),
  focusBehaviour: z.enum(["open", "focus-then-open"]).optional(),
  metadata: PackageMetadata.optional(),
});
export type PackageHotspot = z.infer<typeof PackageHotspot>;

export const PackageHotspotsFile = z.object({
  schemaVersion: z.literal(1),
  hotspots: z.array(PackageHotspot),
});
export type PackageHotspotsFile = z.infer<typeof PackageHotspotsFile>;

export const kPackageRegionTypes = [
  "dynamicDisplay",
  "characterPortrait",
  "mapPreview",
  "typewriterPaper",
  "fireAnimation",
  "candleFlame",
  "fireplaceGlow",
  "lighthouseLight",
  "ambientLight",
  "imageOverlay",
  "textOverlay",
] as const;

export const DisplayFit = z.enum(["cover", "contain", "stretch"]);
export type DisplayFit = z.infer<typeof DisplayFit>;

export const DisplaySource = z.enum(["characterPortrait", "storyAtlas", "placeImage"]);
export type DisplaySource = z.infer<typeof DisplaySource>;

export const DisplayAction = z.enum(["openCharacters", "openStoryAtlas", "openPlaces"]);
export type DisplayAction = z.infer<typeof DisplayAction>;

export const GlowTint = z.enum(["amber", "gold", "cream"]);
export type GlowTint = z.infer<typeof GlowTint>;

export const ReducedMotionMode = z.enum(["staticFrame", "hidden", "lowMotion"]);
export type ReducedMotionMode = z.infer<typeof ReducedMotionMode>;

export const PackageGlow = z.object({
  enabled: z.boolean(),
  radius: z.number().min(0.001).max(0.25),
  intensity: z.number().min(0).max(1),
  verticalOffset: z.number().min(-0.25).max(0.25).optional(),
  flickerAmount: z.number().min(0).max(0.25).optional(),
  tint: GlowTint.optional(),
});
export type PackageGlow = z.infer<typeof PackageGlow>;

export const PackageRegion = z.object({
  id: z.string().min(1),
  type: z.enum(kPackageRegionTypes),
  bounds: PackageBounds,
  points: PackageOutline.optional(),
  rotation: z.number().min(-180).max(180).optional(),
  opacity: z.number().min(0).max(1).optional(),
  blendMode: z.enum(["normal", "screen", "lighten", "add", "multiply", "overlay", "soft-light"]).optional(),
  fit: DisplayFit.optional(),
  contentSource: DisplaySource.optional(),
  action: DisplayAction.optional(),
  focalPoint: PackagePoint.optional(),
  overlayAsset: PackagePath.optional(),
  fallbackAsset: PackagePath.optional(),
  reducedMotionFallback: PackagePath.optional(),
  animation: PackagePath.optional(),
  accessibleLabel: z.string().min(1).max(160).optional(),
  zIndex: z.number().int().min(-10).max(20).optional(),
  mask: z.enum(["rectangle", "ellipse", "rounded"]).optional(),
  variants: z.array(z.string()).optional(),
  assetId: z.string().optional(),
  playbackRate: z.number().min(0.85).max(1.15).optional(),
  startOffsetSeconds: z.number().min(0).max(120).optional(),
  loop: z.boolean().optional(),
  mirrorX: z.boolean().optional(),
  locked: z.boolean().optional(),
  muted: z.literal(true).optional(),
  sourceCrop: PackageBounds.optional(),
  glow: PackageGlow.optional(),
  reducedMotion: z.object({ mode: ReducedMotionMode, fallbackAssetId: z.string().optional() }).optional(),
  metadata: PackageMetadata.optional(),
});
export type PackageRegion = z.infer<typeof PackageRegion>;

export const PackageRegionsFile = z.object({
  schemaVersion: z.literal(1),
  regions: z.array(PackageRegion),
});
export type PackageRegionsFile = z.infer<typeof PackageRegionsFile>;
