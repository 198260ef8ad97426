// Turning a candidate read from a file or from storage into a room template.
import { RoomTemplate } from "./roomTemplate";
import { validateRoomTemplate } from "./validateRoomTemplate";

function isRecord(value: unknown): value is Record<string, unknown> {
  return typeof value === "object" && value !== null && !Array.isArray(value);
}

/**
 * A candidate without `compatibilityVersion` gains version 1, fit "cover" where it
 * has none, and the ratio of its pixel size as `aspectRatio` where it has none (only
 * when both sizes are numbers, so that a bad size is reported as itself). Any other
 * candidate comes back unchanged.
 */
export function normalizeLegacyRoomTemplate(candidate: unknown): unknown {
  if (!isRecord(candidate) || "compatibilityVersion" in candidate) return candidate;
  const { imageWidth, imageHeight } = candidate;
  const ratio =
    typeof imageWidth === "number" && typeof imageHeight === "number" && imageHeight !== 0
      ? { aspectRatio: imageWidth / imageHeight }
      : {};
  return { compatibilityVersion: 1, fit: "cover", ...ratio, ...candidate };
}

/**
 * The template `candidate` describes, holding only the model's keys; undefined when it
 * fails the model or validation reports an error. Warnings never refuse.
 */
export function acceptRoomTemplate(candidate: unknown): RoomTemplate | undefined {
  const normalized = normalizeLegacyRoomTemplate(candidate);
  const parsed = RoomTemplate.safeParse(normalized);
  if (!parsed.success) return undefined;
  if (validateRoomTemplate(normalized).some((issue) => issue.severity === "error")) return undefined;
  return parsed.data;
}
