import { describe, expect, it } from "vitest";
import { packageHotspotToTemplateHotspot, type HotspotSource, type PackageHotspot } from ".";

const hotspot = (extra: Partial<PackageHotspot> = {}): PackageHotspot => ({
  id: "study.globe",
  label: "Maps",
  bounds: { x: 0.1, y: 0.1, width: 0.2, height: 0.2 },
  ...extra,
});

describe("packageHotspotToTemplateHotspot", () => {
  it.each<[string, HotspotSource, string]>([
    ["study.typewriter", "built-in", "decorative"],
    ["study.typewriter", "installed", "open-book"],
    ["study.globe", "installed", "atlas"],
    ["study.window", "built-in", "decorative"],
    ["toString", "installed", "decorative"],
  ])("gives %s of a %s Study the feature %s", (id, source, feature) => {
    expect(packageHotspotToTemplateHotspot(hotspot({ id }), source).feature).toBe(feature);
  });

  it.each<[string, HotspotSource, Partial<PackageHotspot>, Record<string, unknown>]>([
    [
      "a built-in hotspot fills in its hints and zooms",
      "built-in",
      {},
      { tooltip: "Maps", descriptor: "Maps", clickTreatment: "focus-then-open", cursor: "zoom-in", shape: "rectangle" },
    ],
    [
      "an installed hotspot keeps what it says and opens at once",
      "installed",
      { hoverTreatment: "lift" },
      { tooltip: undefined, descriptor: undefined, clickTreatment: "open", cursor: "pointer", hoverTreatment: "lift" },
    ],
    [
      "an installed hotspot that focuses first zooms",
      "installed",
      { focusBehaviour: "focus-then-open", tooltip: "Globe", descriptor: "Atlas" },
      { tooltip: "Globe", descriptor: "Atlas", clickTreatment: "focus-then-open", cursor: "zoom-in" },
    ],
    [
      "a built-in hotspot that opens at once still zooms in",
      "built-in",
      { focusBehaviour: "open" },
      { clickTreatment: "open", cursor: "zoom-in" },
    ],
  ])("%s", (_name, source, extra, expected) => {
    const converted = packageHotspotToTemplateHotspot(hotspot(extra), source);
    for (const [key, value] of Object.entries(expected)) {
      expect(converted[key as keyof typeof converted]).toEqual(value);
      if (value === undefined) expect(converted).not.toHaveProperty(key);
    }
  });
});
