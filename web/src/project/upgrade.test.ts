import { describe, expect, it } from "vitest";
import { upgradeGraphToV5, type LooseProjectRecords } from "./upgrade";

const records = (parts: Partial<LooseProjectRecords>): LooseProjectRecords => ({
  root: "/p",
  manifest: { schemaVersion: 3 },
  chapters: new Map(),
  scenes: new Map(),
  session: { schemaVersion: 3 },
  media: { schemaVersion: 1, mediaOrder: [], assets: {} },
  held: {},
  ...parts,
});

describe("upgradeGraphToV5", () => {
  it.each<[unknown, string]>([
    [undefined, "fennick-cottage-study"],
    ["", "fennick-cottage-study"],
    ["alternate-placeholder", "fennick-cottage-study"],
    ["classic-study", "fennick-cottage-study"],
    ["new-study", "fennick-cottage-study"],
    ["harbour-loft", "harbour-loft"],
  ])("room %j becomes %s", (room, expected) => {
    const graph = upgradeGraphToV5(records({ session: { schemaVersion: 4, activeRoomTemplateId: room } }));
    expect(graph.session.activeRoomTemplateId).toBe(expected);
  });

  it("keeps what a record has and fills only what is absent", () => {
    const graph = upgradeGraphToV5(
      records({
        chapters: new Map([["c", { schemaVersion: 2, id: "c", bookOptions: { forceNewSpread: true, extra: 1 } }]]),
        scenes: new Map([["s", { schemaVersion: 2, id: "s", media: { mediaIds: ["img_1"] } }]]),
        session: { schemaVersion: 2, designSection: "layouts", deskObjects: { pinnedKeys: ["k"] } },
      }),
    );
    expect(graph.chapters.get("c")).toEqual({
      schemaVersion: 5, id: "c",
      bookOptions: { forceNewSpread: true, extra: 1, displaySubtitle: true, openingPresetId: "chapter-title-right", dropCapFirstParagraph: true },
    });
    expect(graph.scenes.get("s")).toEqual({
      schemaVersion: 5, id: "s", media: { mediaIds: ["img_1"] },
      world: { characterIds: [], locationIds: [], loreIds: [], magicIds: [] },
    });
    expect(graph.session).toMatchObject({ schemaVersion: 5, designSection: "layouts", deskObjects: { pinnedKeys: ["k"] }, activeWorldType: "all", worldViewMode: "list" });
    expect(graph.manifest).toEqual({ schemaVersion: 5 });
    expect(graph.timeline).toEqual({ state: "absent" });
  });

  it("leaves a record that is not an object as read, for validation to refuse", () => {
    const graph = upgradeGraphToV5(records({ scenes: new Map([["s", [1, 2]]]), session: null }));
    expect(graph.scenes.get("s")).toEqual([1, 2]);
    expect(graph.session).toBeNull();
  });
});
