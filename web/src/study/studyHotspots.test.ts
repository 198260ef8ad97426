import { describe, expect, it } from "vitest";
import { templateHotspot } from "./testing";
import { focusZoomStyle, roomEntrances } from "./studyHotspots";

describe("the room's entrances", () => {
  it("are the first enabled writing and open-book hotspots", () => {
    const hotspots = [
      templateHotspot("off", undefined, { feature: "writing", enabled: false }),
      templateHotspot("chair", undefined, { feature: "writing" }),
      templateHotspot("chair-2", undefined, { feature: "writing" }),
      templateHotspot("book", undefined, { feature: "open-book" }),
    ];
    const { chair, manuscript } = roomEntrances({ hotspots });
    expect(chair?.id).toBe("chair");
    expect(manuscript?.id).toBe("book");
  });
});

describe("the focus zoom", () => {
  const zoom = { centerX: 0.25, centerY: 0.6, scale: 1.4, duration: 500, easing: "ease-in" };
  it.each([
    ["maps", [templateHotspot("globe", undefined, { feature: "atlas", zoomTarget: zoom })], ["25%", "60%", "1.4", "500ms", "ease-in"]],
    ["character", [templateHotspot("p", undefined, { feature: "characters", zoomTarget: { centerX: 1, centerY: 0, scale: 2 } })], ["100%", "0%", "2", "700ms", "cubic-bezier(.2,.72,.18,1)"]],
    ["threads", [templateHotspot("t", undefined, { feature: "story-threads" })], ["50%", "50%", "1.16", "700ms", "cubic-bezier(.2,.72,.18,1)"]],
    ["lore", [], ["50%", "50%", "1.16", "700ms", "cubic-bezier(.2,.72,.18,1)"]],
  ] as const)("for %s", (kind, hotspots, expected) => {
    expect(Object.values(focusZoomStyle({ hotspots: [...hotspots] }, kind))).toEqual(expected);
  });
});
