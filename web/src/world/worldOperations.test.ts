import { describe, expect, it } from "vitest";
import { isIsoTimestamp } from "../records";
import { testEntity, testIndex } from "./testing";
import {
  createWorldEntity,
  duplicateWorldEntity,
  removeWorldSummary,
  upsertWorldSummary,
  worldEntityPath,
  worldSummaryOf,
} from "./worldOperations";
import { defaultWorldIndex, WorldEntity } from "./worldRecords";

const kUuid = "[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}";

describe("a new record", () => {
  it.each([
    ["character", "char", "New character"],
    ["location", "loc", "New location"],
    ["lore", "lore", "New lore"],
    ["magic", "mag", "New magic"],
  ] as const)("of type %s takes the prefix %s and the name %s", (type, prefix, name) => {
    const entity = createWorldEntity(type);
    expect(entity.id).toMatch(new RegExp(`^${prefix}_${kUuid}$`));
    expect(entity).toEqual({
      schemaVersion: 1,
      id: entity.id,
      type,
      name,
      content: { type: "doc", content: [{ type: "paragraph" }] },
      tags: [],
      media: { mediaIds: [] },
      links: { sceneIds: [], entities: [] },
      fields: {},
      customFields: [],
      createdAt: entity.createdAt,
      updatedAt: entity.createdAt,
    });
    expect(isIsoTimestamp(entity.createdAt)).toBe(true);
    expect(WorldEntity.safeParse(entity).success).toBe(true);
  });

  it("takes a given name", () => {
    expect(createWorldEntity("lore", "The Drowning").name).toBe("The Drowning");
  });
});

describe("paths", () => {
  it.each([
    ["character", "char_1", "world/characters/character-char_1.json"],
    ["location", "loc_1", "world/locations/location-loc_1.json"],
    ["lore", "lore_1", "world/lore/lore-lore_1.json"],
    ["magic", "mag_1", "world/magic/magic-mag_1.json"],
  ] as const)("of a %s record", (type, id, path) => {
    expect(worldEntityPath(type, id)).toBe(path);
  });
});

describe("summaries", () => {
  it("copy the main fields and leave out the absent optional ones", () => {
    const bare = testEntity("character", "char_a", { name: "Mara" });
    expect(worldSummaryOf(bare)).toEqual({
      id: "char_a",
      type: "character",
      name: "Mara",
      tags: [],
      mediaIds: [],
      sceneIds: [],
      entityLinks: [],
      createdAt: bare.createdAt,
      updatedAt: bare.updatedAt,
    });
    const full = testEntity("location", "loc_a", {
      subtitle: "s",
      summary: "m",
      category: "c",
      tags: ["t"],
      media: { mediaIds: ["img_1", "img_2"], primaryMediaId: "img_2" },
      links: { sceneIds: ["sc_1"], entities: [{ targetEntityId: "char_a", relationship: "Home of" }] },
    });
    expect(worldSummaryOf(full)).toMatchObject({
      subtitle: "s",
      summary: "m",
      category: "c",
      tags: ["t"],
      primaryMediaId: "img_2",
      mediaIds: ["img_1", "img_2"],
      sceneIds: ["sc_1"],
      entityLinks: [{ targetEntityId: "char_a", relationship: "Home of" }],
    });
  });

  it("append a new id at the end of its type's list and keep a listed id's place", () => {
    const a = testEntity("character", "char_a");
    const b = testEntity("character", "char_b");
    const index = testIndex(a, b);
    expect(index.entityOrder.character).toEqual(["char_a", "char_b"]);
    const renamed = upsertWorldSummary(index, { ...a, name: "Renamed" });
    expect(renamed.entityOrder.character).toEqual(["char_a", "char_b"]);
    expect(renamed.summaries.char_a!.name).toBe("Renamed");
    expect(index.summaries.char_a!.name).toBe("char_a");
  });

  it("leave the index with the record removed from every list", () => {
    const a = testEntity("character", "char_a");
    const index = upsertWorldSummary(testIndex(a, testEntity("lore", "lore_b")), a);
    const removed = removeWorldSummary(index, "char_a");
    expect(removed.entityOrder).toEqual({ ...defaultWorldIndex().entityOrder, lore: ["lore_b"] });
    expect(Object.keys(removed.summaries)).toEqual(["lore_b"]);
  });
});

describe("duplicating", () => {
  it("copies everything but the id, the name, the scene links and the times", () => {
    const original = testEntity("character", "char_a", {
      name: "Mara",
      tags: ["sailor"],
      links: { sceneIds: ["sc_1", "sc_2"], entities: [{ targetEntityId: "loc_b", relationship: "Lives in" }] },
      media: { mediaIds: ["img_1"], primaryMediaId: "img_1" },
      fields: { age: "31", field_x: 2 },
      customFields: [{ id: "field_x", label: "Ships", type: "number" }],
    });
    const copy = duplicateWorldEntity(original);
    expect(copy.id).toMatch(new RegExp(`^char_${kUuid}$`));
    expect(copy).toEqual({
      ...original,
      id: copy.id,
      name: "Copy of Mara",
      links: { sceneIds: [], entities: [{ targetEntityId: "loc_b", relationship: "Lives in" }] },
      createdAt: copy.createdAt,
      updatedAt: copy.createdAt,
    });
    expect(copy.createdAt).not.toBe(original.createdAt);
    expect(copy.links.entities[0]).not.toBe(original.links.entities[0]);
    expect(original.links.sceneIds).toEqual(["sc_1", "sc_2"]);
  });
});
