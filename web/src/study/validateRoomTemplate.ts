// Checks a candidate room template and reports what is wrong with it. Errors refuse
// the template; warnings are shown and never refuse.
import type { NormalizedRect } from "./geometry";
import { hotspotIdentities } from "./hotspotIdentities";
import { RoomTemplate, type TemplateHotspot, type TemplateIssue } from "./roomTemplate";

const kVerySmallArea = 0.00015;
const kHeavyOverlap = 0.72;
const kAspectTolerance = 0.01;

const kKnownIdentities = new Set(hotspotIdentities.map((identity) => identity.id));

function rectArea(rect: NormalizedRect): number {
  return rect.width * rect.height;
}

/**
 * The area two hotspots' rectangles share over the smaller rectangle's area, whatever
 * their shapes: 0 when they do not meet, and 0 when either has no area (a ratio over
 * nothing would be NaN).
 */
export function hotspotOverlapRatio(first: TemplateHotspot, second: TemplateHotspot): number {
  const a = first.geometry;
  const b = second.geometry;
  const smaller = Math.min(rectArea(a), rectArea(b));
  if (smaller <= 0) return 0;
  const width = Math.min(a.x + a.width, b.x + b.width) - Math.max(a.x, b.x);
  const height = Math.min(a.y + a.height, b.y + b.height) - Math.max(a.y, b.y);
  if (width <= 0 || height <= 0) return 0;
  return (width * height) / smaller;
}

function hotspotIssues(hotspots: readonly TemplateHotspot[]): TemplateIssue[] {
  const issues: TemplateIssue[] = [];
  const seen = new Set<string>();
  for (const hotspot of hotspots) {
    const { id, geometry, shape, points } = hotspot;
    const issue = (severity: TemplateIssue["severity"], code: TemplateIssue["code"], message: string) =>
      issues.push({ severity, code, message, hotspotId: id });
    if (seen.has(id)) issue("error", "duplicate-hotspot", `Duplicate hotspot ${id}`);
    seen.add(id);
    if (!kKnownIdentities.has(id)) issue("warning", "unknown-hotspot", `Unknown hotspot identity ${id}`);
    if (geometry.width <= 0 || geometry.height <= 0) issue("error", "zero-size", `${id} has no usable area`);
    if (geometry.x + geometry.width > 1 || geometry.y + geometry.height > 1) {
      issue("error", "out-of-bounds", `${id} extends outside the image`);
    }
    if (rectArea(geometry) < kVerySmallArea) issue("warning", "very-small", `${id} may be difficult to activate`);
    if (shape === "polygon" && (points?.length ?? 0) < 3) {
      issue("error", "polygon", `${id} requires at least three polygon points`);
    }
  }
  return issues;
}

function missingRequiredIssues(hotspots: readonly TemplateHotspot[]): TemplateIssue[] {
  return hotspotIdentities
    .filter((identity) => identity.requirement === "required")
    .filter((identity) => !hotspots.some((hotspot) => hotspot.enabled && hotspot.id === identity.id))
    .map((identity) => ({
      severity: "warning",
      code: "missing-required",
      message: `Missing required ${identity.name}; accessible menu fallback will be used`,
      hotspotId: identity.id,
    }));
}

function overlapIssues(hotspots: readonly TemplateHotspot[]): TemplateIssue[] {
  const issues: TemplateIssue[] = [];
  hotspots.forEach((earlier, at) => {
    for (const later of hotspots.slice(at + 1)) {
      if (hotspotOverlapRatio(earlier, later) > kHeavyOverlap) {
        issues.push({
          severity: "warning",
          code: "heavy-overlap",
          message: `${earlier.id} heavily overlaps ${later.id}`,
        });
      }
    }
  });
  return issues;
}

/** A drive letter with a separator, a UNC or protocol-relative start, or a file: address. */
function isAbsoluteAddress(address: string): boolean {
  return (
    /^[a-z]:[\\/]/i.test(address) ||
    address.startsWith("\\\\") ||
    address.startsWith("//") ||
    /^file:/i.test(address)
  );
}

function absolutePathIssues(template: RoomTemplate): TemplateIssue[] {
  const addresses = [
    template.image,
    template.thumbnail,
    template.preview,
    ...Object.values(template.variants ?? {}),
    ...(template.foregroundOverlays ?? []).map((overlay) => overlay.asset),
    ...(template.animationOverlays ?? []).map((overlay) => overlay.asset),
  ];
  return addresses
    .filter((address): address is string => !!address && isAbsoluteAddress(address))
    .map((address) => ({
      severity: "error",
      code: "absolute-path",
      message: `Template asset must be relative: ${address}`,
    }));
}

/** Whether a rectangle has an area and ends inside the picture (its start is 0 or more by the schema). */
function isPositiveRectWithin(rect: NormalizedRect): boolean {
  return rect.width > 0 && rect.height > 0 && rect.x + rect.width <= 1 && rect.y + rect.height <= 1;
}

function sceneIssues(template: RoomTemplate): TemplateIssue[] {
  const issues: TemplateIssue[] = [];
  if (Math.abs(template.imageWidth / template.imageHeight - template.aspectRatio) > kAspectTolerance) {
    issues.push({
      severity: "warning",
      code: "aspect-mismatch",
      message: "Declared aspect ratio does not match image dimensions",
    });
  }
  if (template.safeArea && !isPositiveRectWithin(template.safeArea)) {
    issues.push({
      severity: "error",
      code: "safe-area-out-of-bounds",
      message: "Safe area must be a positive normalized rectangle within the scene",
    });
  }
  if (template.challengeCardAnchor && !isPositiveRectWithin(template.challengeCardAnchor)) {
    issues.push({
      severity: "error",
      code: "challenge-anchor-out-of-bounds",
      message: "Challenge card anchor must be a positive normalized rectangle within the scene",
    });
  }
  return issues;
}

/**
 * Every issue of `candidate`, any JSON value, in a fixed order: schema failures alone
 * (code "schema", "{path}: {message}") when it is not a room template at all; else the
 * hotspots' own issues in list order, missing required identities, heavy overlaps,
 * absolute asset addresses, and the scene's ratio, safe area and challenge anchor.
 * Empty when all is well. Never throws.
 */
export function validateRoomTemplate(candidate: unknown): TemplateIssue[] {
  const parsed = RoomTemplate.safeParse(candidate);
  if (!parsed.success) {
    return parsed.error.issues.map((failure) => ({
      severity: "error",
      code: "schema",
      message: `${failure.path.map(String).join(".")}: ${failure.message}`,
    }));
  }
  const template = parsed.data;
  return [
    ...hotspotIssues(template.hotspots),
    ...missingRequiredIssues(template.hotspots),
    ...overlapIssues(template.hotspots),
    ...absolutePathIssues(template),
    ...sceneIssues(template),
  ];
}
