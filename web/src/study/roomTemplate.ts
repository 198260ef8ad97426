// The room model every Study is drawn from, with its sub-records. A template that
// passes the schema holds only the keys below; others are dropped.
import { z } from "zod";
import { NormalizedPoint, NormalizedRect } from "./geometry";
import { DisplayAction, DisplayFit, DisplaySource, GlowTint, ReducedMotionMode } from "./packageFiles";
import { kCertificateAnchors } from "./studyManifest";

/** What a hotspot opens, in the room and in the Features menu. */
export const kRoomTemplateFeatures = [
  "writing",
  "open-book",
  "atlas",
  "characters",
  "places",
  "timeline",
  "lore",
  "research",
  "notes",
  "story-threads",
  "items",
  "organisations",
  "archive",
  "settings",
  "export",
  "sound",
  "decorative",
] as const;
export const RoomTemplateFeature = z.enum(kRoomTemplateFeatures);
export type RoomTemplateFeature = z.infer<typeof RoomTemplateFeature>;

const kLayer = z.number().int().min(-10).max(20);
const kUnit = z.number().min(0).max(1);
const kFrameWidth = z.number().gt(0).max(1);
const kRotation = z.number().min(-180).max(180);

export const CertificatePlacementOverride = z.object({
  x: kUnit.optional(),
  y: kUnit.optional(),
  width: kFrameWidth.optional(),
  rotationDegrees: kRotation.optional(),
  layer: kLayer.optional(),
});
export type CertificatePlacementOverride = z.infer<typeof CertificatePlacementOverride>;

export const CertificatePlacement = z.object({
  enabled: z.boolean(),
  x: kUnit,
  y: kUnit,
  width: kFrameWidth,
  rotationDegrees: kRotation.optional(),
  anchor: z.enum(kCertificateAnchors).optional(),
  layer: kLayer.optional(),
  variantOverrides: z
    .object({ day: CertificatePlacementOverride.optional(), night: CertificatePlacementOverride.optional() })
    .optional(),
});
export type CertificatePlacement = z.infer<typeof CertificatePlacement>;

export const ZoomTarget = z.object({
  centerX: kUnit,
  centerY: kUnit,
  scale: z.number().gt(0),
  duration: z.number().min(0).optional(),
  easing: z.string().optional(),
  framingWidth: kUnit.optional(),
  framingHeight: kUnit.optional(),
});
export type ZoomTarget = z.infer<typeof ZoomTarget>;

export const Atmosphere = z.enum(["day", "night"]);
export type Atmosphere = z.infer<typeof Atmosphere>;

export const TemplateHotspot = z.object({
  id: z.string().min(1),
  feature: RoomTemplateFeature,
  label: z.string().min(1),
  accessibleLabel: z.string().min(1),
  shape: z.enum(["rectangle", "ellipse", "polygon"]),
  geometry: NormalizedRect,
  points: z.array(NormalizedPoint).optional(),
  hoverTreatment: z.enum(["label", "lift", "none"]),
  clickTreatment: z.enum(["open", "focus-then-open"]),
  zoomTarget: ZoomTarget.optional(),
  tooltip: z.string().optional(),
  descriptor: z.string().optional(),
  enabled: z.boolean(),
  visibility: z.object({ atmosphere: Atmosphere.optional(), variant: z.string().optional() }).optional(),
  cursor: z.enum(["pointer", "zoom-in"]).optional(),
  soundEffect: z.string().optional(),
  animationTrigger: z.string().optional(),
});
export type TemplateHotspot = z.infer<typeof TemplateHotspot>;

/** The blend modes of CSS (mix-blend-mode). */
export const CssBlendMode = z.enum([
  "normal",
  "multiply",
  "screen",
  "overlay",
  "darken",
  "lighten",
  "color-dodge",
  "color-burn",
  "hard-light",
  "soft-light",
  "difference",
  "exclusion",
  "hue",
  "saturation",
  "color",
  "luminosity",
  "plus-darker",
  "plus-lighter",
]);
export type CssBlendMode = z.infer<typeof CssBlendMode>;

export const EffectGlow = z.object({
  enabled: z.boolean(),
  radius: z.number(),
  intensity: z.number(),
  verticalOffset: z.number().optional(),
  flickerAmount: z.number().optional(),
  tint: GlowTint.optional(),
});
export type EffectGlow = z.infer<typeof EffectGlow>;

export const TemplateEffect = z.object({
  id: z.string().min(1),
  type: z.enum(["fireplace", "lighthouse", "candleFlame"]).optional(),
  enabled: z.boolean(),
  rect: NormalizedRect,
  glowRect: NormalizedRect.optional(),
  asset: z.string().optional(),
  poster: z.string().optional(),
  blendMode: CssBlendMode.optional(),
  clipPolygon: z.array(NormalizedPoint).optional(),
  variantPositions: z.record(z.string(), NormalizedPoint).optional(),
  variants: z.array(z.string()).optional(),
  rotation: z.number().optional(),
  opacity: z.number().optional(),
  playbackRate: z.number().optional(),
  startOffsetSeconds: z.number().optional(),
  mirrorX: z.boolean().optional(),
  sourceCrop: NormalizedRect.optional(),
  reducedMotionMode: ReducedMotionMode.optional(),
  glow: EffectGlow.optional(),
});
export type TemplateEffect = z.infer<typeof TemplateEffect>;

export const TemplateOverlay = z.object({
  id: z.string().min(1),
  asset: z.string().min(1),
  rect: NormalizedRect,
  clipPolygon: z.array(NormalizedPoint).optional(),
  atmosphere: Atmosphere.optional(),
  variant: z.string().optional(),
  zIndex: z.number().optional(),
});
export type TemplateOverlay = z.infer<typeof TemplateOverlay>;

/** The foreground overlay that frames the character display. */
export const kCharacterFrameOverlayId = "character-frame";

/**
 * The character frame of an installed Study: an overlay with the two keys that
 * only installed Studies give, which the validated model does not hold.
 */
export type CharacterFrameOverlay = TemplateOverlay & { rotation?: number; fit?: DisplayFit };

export const DynamicDisplay = z.object({
  id: z.string().min(1),
  source: DisplaySource,
  action: DisplayAction,
  rect: NormalizedRect,
  points: z.array(NormalizedPoint).length(4).optional(),
  fit: DisplayFit,
  focalPoint: NormalizedPoint,
  fallbackAsset: z.string().optional(),
  overlayAsset: z.string().optional(),
  zIndex: z.number().optional(),
  accessibleLabel: z.string().min(1),
});
export type DynamicDisplay = z.infer<typeof DynamicDisplay>;

export const RoomTemplate = z.object({
  compatibilityVersion: z.literal(1),
  id: z.string().min(1),
  name: z.string().min(1),
  description: z.string(),
  author: z.string(),
  version: z.number().int().gt(0),
  image: z.string().min(1),
  imageWidth: z.number().int().gt(0),
  imageHeight: z.number().int().gt(0),
  aspectRatio: z.number().gt(0),
  fit: z.enum(["contain", "cover"]),
  focalPoint: NormalizedPoint.optional(),
  safeArea: NormalizedRect.optional(),
  challengeCardAnchor: NormalizedRect.optional(),
  completionCertificatePlacement: CertificatePlacement.optional(),
  thumbnail: z.string().optional(),
  preview: z.string().optional(),
  variants: z.record(z.string(), z.string()).optional(),
  hotspots: z.array(TemplateHotspot),
  effects: z.array(TemplateEffect).optional(),
  foregroundOverlays: z.array(TemplateOverlay).optional(),
  animationOverlays: z.array(TemplateOverlay).optional(),
  dynamicDisplays: z.array(DynamicDisplay).optional(),
});
export type RoomTemplate = z.infer<typeof RoomTemplate>;

export const kTemplateIssueCodes = [
  "schema",
  "duplicate-hotspot",
  "unknown-hotspot",
  "zero-size",
  "out-of-bounds",
  "very-small",
  "polygon",
  "missing-required",
  "heavy-overlap",
  "absolute-path",
  "aspect-mismatch",
  "safe-area-out-of-bounds",
  "challenge-anchor-out-of-bounds",
] as const;

export const TemplateIssue = z.object({
  severity: z.enum(["error", "warning"]),
  code: z.enum(kTemplateIssueCodes),
  message: z.string(),
  hotspotId: z.string().optional(),
});
export type TemplateIssue = z.infer<typeof TemplateIssue>;
