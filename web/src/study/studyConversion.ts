// Pieces of turning a study package's records into a room template that built-in and
// installed Studies share.
import { withoutUndefined } from "./defined";
import type { PackageGlow, PackageRegion } from "./packageFiles";
import type { CertificatePlacement, CertificatePlacementOverride, CssBlendMode, EffectGlow } from "./roomTemplate";
import type {
  StudyCertificatePlacementOverride,
  StudyCompletionCertificatePlacement,
  StudyManifest,
} from "./studyManifest";

/**
 * A template's version from a package version: the number before the first ".",
 * or 1 when that is 0 or not a number ("0.4.2" gives 1, "2.0.0" gives 2).
 */
export function templateVersionOf(version: string): number {
  const major = version.split(".")[0] ?? "";
  const number = /^\d+$/.test(major) ? Number(major) : 0;
  return Number.isSafeInteger(number) && number > 0 ? number : 1;
}

function present<T>(value: T | null | undefined): T | undefined {
  return value ?? undefined;
}

function overrideOf(
  override: StudyCertificatePlacementOverride | null | undefined,
): CertificatePlacementOverride | undefined {
  if (!override) return undefined;
  return withoutUndefined({
    x: present(override.x),
    y: present(override.y),
    width: present(override.width),
    rotationDegrees: present(override.rotationDegrees),
    layer: present(override.layer),
  });
}

/** The manifest's certificate placement with the same keys, absent ones (null) left out. */
export function certificatePlacementOf(
  placement: StudyCompletionCertificatePlacement | null | undefined,
): CertificatePlacement | undefined {
  if (!placement) return undefined;
  const overrides = placement.variantOverrides;
  return withoutUndefined({
    enabled: placement.enabled,
    x: placement.x,
    y: placement.y,
    width: placement.width,
    rotationDegrees: present(placement.rotationDegrees),
    anchor: present(placement.anchor),
    layer: present(placement.layer),
    variantOverrides: overrides
      ? withoutUndefined({ day: overrideOf(overrides.day), night: overrideOf(overrides.night) })
      : undefined,
  });
}

/**
 * A region's blend mode as CSS names it. Packages may say "add", which is no CSS
 * blend mode (the browser would ignore it and draw the effect opaque); CSS calls
 * additive blending "plus-lighter".
 */
export function cssBlendModeOf(mode: PackageRegion["blendMode"]): CssBlendMode | undefined {
  return mode === "add" ? "plus-lighter" : mode;
}

export function effectGlowOf(glow: PackageGlow | undefined): EffectGlow | undefined {
  return glow ? { ...glow } : undefined;
}

/** The region's outline as a clip polygon relative to its bounds. */
export function clipPolygonOf(region: PackageRegion): { x: number; y: number }[] | undefined {
  return region.points?.map((point) => ({ ...point }));
}

/**
 * The package path of the plate `wanted`; else of the manifest's `defaultVariant`
 * when that names a plate; else of the plate whose name sorts first by character
 * code. Undefined only when the manifest has no plates.
 */
export function defaultVariantImage(
  manifest: Pick<StudyManifest, "variants" | "defaultVariant">,
  wanted: string,
): string | undefined {
  const plates = new Map(Object.entries(manifest.variants));
  const chosen = plates.get(wanted) ?? (manifest.defaultVariant ? plates.get(manifest.defaultVariant) : undefined);
  if (chosen !== undefined) return chosen;
  const first = [...plates.keys()].sort()[0];
  return first === undefined ? undefined : plates.get(first);
}
