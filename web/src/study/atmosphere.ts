// Day and night in the Study, the plate and overlays they choose, and the rule by
// which nightfall lights the hearth's sound. Pure: the clock's hour comes in.
import type { Atmosphere, RoomTemplate, TemplateOverlay } from "./roomTemplate";
import { kCharacterFrameOverlayId } from "./roomTemplate";

export type AtmosphereMode = "auto" | Atmosphere;
export type PlateVariant = "quiet" | "yacht";

/** Day runs from 07:00 up to, not including, 19:00 on the local clock. */
export const kDayStartHour = 7;
export const kNightStartHour = 19;
/** How often "auto" reads the clock again. */
export const kAtmosphereRereadMs = 60_000;

/** The atmosphere shown: the mode itself, or in "auto" day for 7 ≤ hour < 19, else night. */
export function effectiveAtmosphere(mode: AtmosphereMode, hour: number): Atmosphere {
  if (mode !== "auto") return mode;
  return hour >= kDayStartHour && hour < kNightStartHour ? "day" : "night";
}

/** The plate's address: the variant named "{atmosphere}-{variant}", else "{atmosphere}", else `image`. */
export function plateFor(template: Pick<RoomTemplate, "image" | "variants">, atmosphere: Atmosphere, variant: PlateVariant): string {
  const variants = template.variants ?? {};
  return variants[`${atmosphere}-${variant}`] ?? variants[atmosphere] ?? template.image;
}

/**
 * The foreground overlays, then the animation overlays, that this atmosphere and plate
 * variant show; the character frame is drawn by its display, never here.
 */
export function visibleOverlays(
  template: Pick<RoomTemplate, "foregroundOverlays" | "animationOverlays">,
  atmosphere: Atmosphere,
  variant: PlateVariant,
): TemplateOverlay[] {
  return [...(template.foregroundOverlays ?? []), ...(template.animationOverlays ?? [])].filter(
    (overlay) =>
      overlay.id !== kCharacterFrameOverlayId &&
      (overlay.atmosphere === undefined || overlay.atmosphere === atmosphere) &&
      (overlay.variant === undefined || overlay.variant === variant),
  );
}

export const kNightSoundscapeId = "quiet-hearth";

/** What the sound rule asks for: choose the hearth's soundscape first, then sound on or off. */
export interface SoundRuleAction {
  readonly chooseNightSoundscape: boolean;
  readonly sound: boolean | null;
}

/**
 * The sound rule at a change of the effective atmosphere (the first evaluation counts):
 * nothing once the writer has touched the sound; at night the hearth's soundscape
 * (chosen unless already so) and sound on; by day with the hearth's soundscape, sound off.
 */
export function soundRuleAction(atmosphere: Atmosphere, soundscapeId: string, touched: boolean): SoundRuleAction | null {
  if (touched) return null;
  if (atmosphere === "night") return { chooseNightSoundscape: soundscapeId !== kNightSoundscapeId, sound: true };
  if (soundscapeId === kNightSoundscapeId) return { chooseNightSoundscape: false, sound: false };
  return null;
}
