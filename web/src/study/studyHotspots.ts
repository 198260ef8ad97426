// Which of a room's hotspots the Study draws itself, and the focus zoom a panel asks for.
import type { RoomTemplate, RoomTemplateFeature, TemplateHotspot } from "./roomTemplate";

const firstEnabled = (template: Pick<RoomTemplate, "hotspots">, feature: RoomTemplateFeature) =>
  template.hotspots.find((hotspot) => hotspot.enabled && hotspot.feature === feature);

/** The chair (opens the writing view) and the manuscript (opens the Open Book): the first enabled hotspot of each feature. */
export function roomEntrances(template: Pick<RoomTemplate, "hotspots">): {
  chair?: TemplateHotspot;
  manuscript?: TemplateHotspot;
} {
  return { chair: firstEnabled(template, "writing"), manuscript: firstEnabled(template, "open-book") };
}

const kPanelFeature: Record<string, RoomTemplateFeature> = {
  maps: "atlas",
  character: "characters",
  threads: "story-threads",
};

export const kFocusDefaults = { scale: 1.16, duration: 700, easing: "cubic-bezier(.2,.72,.18,1)" } as const;

/**
 * The five style properties of the zoom towards the object of an open panel of `kind`:
 * the first hotspot whose feature belongs to the kind gives its zoom target, and each
 * value missing there takes its default (the room's centre, 1.16, 700 ms, the easing).
 */
export function focusZoomStyle(template: Pick<RoomTemplate, "hotspots">, kind: string): Record<string, string> {
  const feature = kPanelFeature[kind] ?? kind;
  const target = template.hotspots.find((hotspot) => hotspot.feature === feature)?.zoomTarget;
  return {
    "--room-focus-x": `${(target?.centerX ?? 0.5) * 100}%`,
    "--room-focus-y": `${(target?.centerY ?? 0.5) * 100}%`,
    "--room-focus-scale": String(target?.scale ?? kFocusDefaults.scale),
    "--room-focus-duration": `${target?.duration ?? kFocusDefaults.duration}ms`,
    "--room-focus-easing": target?.easing ?? kFocusDefaults.easing,
  };
}
