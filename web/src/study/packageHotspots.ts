// A package's hotspots as room-template hotspots. Packages name their objects with
// the study.* ids; the room works by feature, so both namings open the same things.
import { withoutUndefined } from "./defined";
import type { PackageHotspot } from "./packageFiles";
import type { RoomTemplateFeature, TemplateHotspot } from "./roomTemplate";

/** The feature of a package hotspot by its id; any other id is decorative. */
export const packageHotspotFeatures: Readonly<Record<string, RoomTemplateFeature>> = {
  "study.chair": "writing",
  "study.manuscript": "open-book",
  "study.characterFrame": "characters",
  "study.globe": "atlas",
  "study.placesPainting": "places",
  "study.timelineClock": "timeline",
  "study.loreBook": "lore",
  "study.researchStack": "research",
  "study.notesJournal": "notes",
  "study.storyThreads": "story-threads",
  "study.itemsDrawer": "items",
  "study.organisationsFolio": "organisations",
  "study.archiveCabinet": "archive",
};

/** Built-in Studies fill in hints and zoom on every object; installed ones keep what the package says. */
export type HotspotSource = "built-in" | "installed";

function featureOf(id: string, source: HotspotSource): RoomTemplateFeature {
  if (source === "installed" && id === "study.typewriter") return "open-book";
  return Object.hasOwn(packageHotspotFeatures, id) ? packageHotspotFeatures[id]! : "decorative";
}

/**
 * The room-template hotspot for a package hotspot: a polygon when it has an outline,
 * else a rectangle, over its bounds; always enabled. A built-in hotspot without a
 * descriptor or tooltip shows its label and zooms in before opening; an installed
 * one opens at once unless the package asks for "focus-then-open".
 */
export function packageHotspotToTemplateHotspot(hotspot: PackageHotspot, source: HotspotSource): TemplateHotspot {
  const builtIn = source === "built-in";
  const clickTreatment = hotspot.focusBehaviour ?? (builtIn ? "focus-then-open" : "open");
  return withoutUndefined({
    id: hotspot.id,
    feature: featureOf(hotspot.id, source),
    label: hotspot.label,
    accessibleLabel: hotspot.label,
    shape: hotspot.points ? "polygon" : "rectangle",
    geometry: { ...hotspot.bounds },
    points: hotspot.points?.map((point) => ({ ...point })),
    hoverTreatment: hotspot.hoverTreatment ?? "label",
    clickTreatment,
    tooltip: hotspot.tooltip ?? (builtIn ? hotspot.label : undefined),
    descriptor: hotspot.descriptor ?? (builtIn ? hotspot.label : undefined),
    enabled: true,
    cursor: builtIn || clickTreatment === "focus-then-open" ? "zoom-in" : "pointer",
  });
}
