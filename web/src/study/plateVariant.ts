// The plate variant of the Study, drawn once per web-view session.
import type { PlateVariant } from "./atmosphere";

export const kStudyVariantKey = "vellumwick-study-variant";

type VariantStorage = Pick<Storage, "getItem" | "setItem">;

/**
 * The stored variant, or, when the key holds neither "quiet" nor "yacht", one drawn with
 * equal chances from `random` and stored. A storage that refuses still gives a variant.
 */
export function plateVariant(storage: VariantStorage = sessionStorage, random: () => number = Math.random): PlateVariant {
  let stored: string | null = null;
  try {
    stored = storage.getItem(kStudyVariantKey);
  } catch {
    // Unreadable storage draws afresh.
  }
  if (stored === "quiet" || stored === "yacht") return stored;
  const drawn: PlateVariant = random() < 0.5 ? "quiet" : "yacht";
  try {
    storage.setItem(kStudyVariantKey, drawn);
  } catch {
    // Not kept: the next visit draws again.
  }
  return drawn;
}
