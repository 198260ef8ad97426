// Test-only door of study/: tiny builders of room templates. Never imported by the page.
import type { NormalizedRect, RoomTemplate, TemplateHotspot } from "..";

/** An enabled rectangle hotspot over `geometry`, named by its id. */
export function templateHotspot(
  id: string,
  geometry: NormalizedRect = { x: 0.1, y: 0.1, width: 0.2, height: 0.2 },
  extra: Partial<TemplateHotspot> = {},
): TemplateHotspot {
  return {
    id,
    feature: "decorative",
    label: id,
    accessibleLabel: id,
    shape: "rectangle",
    geometry,
    hoverTreatment: "label",
    clickTreatment: "open",
    enabled: true,
    ...extra,
  };
}

/**
 * A valid 3840 × 2160 template with the two required hotspots side by side, so that
 * it has no issue at all; `extra` replaces keys.
 */
export function roomTemplate(extra: Partial<RoomTemplate> = {}): RoomTemplate {
  return {
    compatibilityVersion: 1,
    id: "test-room",
    name: "Test Room",
    description: "",
    author: "",
    version: 1,
    image: "/rooms/test/day.webp",
    imageWidth: 3840,
    imageHeight: 2160,
    aspectRatio: 3840 / 2160,
    fit: "cover",
    hotspots: [
      templateHotspot("study.chair", { x: 0.1, y: 0.5, width: 0.2, height: 0.4 }, { feature: "writing" }),
      templateHotspot("study.manuscript", { x: 0.5, y: 0.5, width: 0.2, height: 0.1 }, { feature: "open-book" }),
    ],
    ...extra,
  };
}
