import { describe, expect, it } from "vitest";
import { testEntity, testIndex } from "./testing";
import { linkingWorldSummaries, scenesReferencingWorldRecord, worldMediaUsages } from "./worldReferences";

const lists = (partial: Partial<Record<"characterIds" | "locationIds" | "loreIds" | "magicIds", string[]>>) => ({
  world: { characterIds: [], locationIds: [], loreIds: [], magicIds: [], ...partial },
});

describe("references to a record", () => {
  it("finds the scenes whose lists hold the id, in any of the four lists", () => {
    const scenes = new Map([
      ["sc_1", lists({ characterIds: ["char_a"] })],
      ["sc_2", lists({ loreIds: ["x", "char_a"] })],
      ["sc_3", lists({ characterIds: ["char_b"] })],
    ]);
    expect(scenesReferencingWorldRecord({ scenes }, "char_a")).toEqual(["sc_1", "sc_2"]);
    expect(scenesReferencingWorldRecord({ scenes }, "nobody")).toEqual([]);
  });

  it("gives one entry per link to the record", () => {
    const index = testIndex(
      testEntity("character", "char_a"),
      testEntity("location", "loc_b", {
        links: { sceneIds: [], entities: [{ targetEntityId: "char_a", relationship: "Home of" }, { targetEntityId: "char_a" }, { targetEntityId: "lore_c" }] },
      }),
      testEntity("lore", "lore_c", { links: { sceneIds: [], entities: [{ targetEntityId: "char_a" }] } }),
    );
    expect(linkingWorldSummaries(index, "char_a").map(({ source, link }) => [source.id, link.relationship])).toEqual([
      ["loc_b", "Home of"],
      ["loc_b", undefined],
      ["lore_c", undefined],
    ]);
  });

  it("lists the records that show an image, as primary or as attachment", () => {
    const index = testIndex(
      testEntity("character", "char_a", { name: "Mara", media: { mediaIds: ["img_1", "img_2"], primaryMediaId: "img_1" } }),
      testEntity("location", "loc_b", { name: "Harbour", media: { mediaIds: ["img_1"] } }),
      testEntity("lore", "lore_c", { media: { mediaIds: ["img_2"] } }),
    );
    expect(worldMediaUsages(index, "img_1")).toEqual([
      { type: "world-entity", entityId: "char_a", displayName: "Mara", role: "entity-primary" },
      { type: "world-entity", entityId: "loc_b", displayName: "Harbour", role: "entity-attachment" },
    ]);
    expect(worldMediaUsages(index, "img_9")).toEqual([]);
  });
});
