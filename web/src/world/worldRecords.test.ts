import { describe, expect, it } from "vitest";
import { testEntity, testIndex } from "./testing";
import { toProjectJson } from "../records";
import { defaultWorldIndex, sceneWorldListKeys, WorldEntity, WorldIndex, worldFieldSets } from "./worldRecords";

const issues = (result: { success: boolean; error?: { issues: Array<{ message: string; path: PropertyKey[] }> } }) =>
  result.error?.issues.map((issue) => [issue.path.join("."), issue.message]) ?? [];

describe("a world record file", () => {
  const valid = testEntity("character", "char_a", { name: "Mara" });

  it.each<[string, (record: Record<string, unknown>) => void, Array<[string, string]>]>([
    ["an empty name", (r) => (r.name = ""), [["name", "Too small: expected string to have >=1 characters"]]],
    ["a primary image not attached", (r) => (r.media = { mediaIds: ["img_1"], primaryMediaId: "img_2" }), [["media.primaryMediaId", "Primary media must be attached"]]],
    ["a scene linked twice", (r) => (r.links = { sceneIds: ["sc_1", "sc_1"], entities: [] }), [["links.sceneIds", "Duplicate IDs"]]],
    ["an image attached twice", (r) => (r.media = { mediaIds: ["img_1", "img_1"] }), [["media.mediaIds", "Duplicate IDs"]]],
    ["content that is not a document", (r) => (r.content = { type: "paragraph" }), [["content", "TipTap root must be a doc"]]],
    ["a field holding an object", (r) => (r.fields = { age: { years: 3 } }), [["fields.age", "Invalid input"]]],
    ["a custom field of an unknown type", (r) => (r.customFields = [{ id: "field_1", label: "L", type: "date" }]), [["customFields.0.type", 'Invalid option: expected one of "text"|"textarea"|"number"|"boolean"|"list"']]],
    ["a timestamp with an offset", (r) => (r.updatedAt = "2025-03-01T09:30:00+01:00"), [["updatedAt", "Invalid ISO datetime"]]],
    ["an unknown type", (r) => (r.type = "creature"), [["type", 'Invalid option: expected one of "character"|"location"|"lore"|"magic"']]],
  ])("refuses %s", (_name, damage, expected) => {
    const record = structuredClone(valid) as unknown as Record<string, unknown>;
    damage(record);
    expect(issues(WorldEntity.safeParse(record))).toEqual(expected);
  });

  it("drops unknown top-level keys and keeps every key of fields", () => {
    const read = WorldEntity.parse({ ...valid, future: 1, fields: { age: "30", field_x: 4, someday: ["a"], gone: null } });
    expect(read).not.toHaveProperty("future");
    expect(read.fields).toEqual({ age: "30", field_x: 4, someday: ["a"], gone: null });
  });

  it("reads back what it writes, a NaN number field as null", () => {
    const record = { ...valid, fields: { field_n: Number.NaN } };
    expect(WorldEntity.parse(JSON.parse(toProjectJson(record))).fields).toEqual({ field_n: null });
  });
});

describe("the world index", () => {
  it("is empty by default", () => {
    expect(WorldIndex.parse(defaultWorldIndex())).toEqual({
      schemaVersion: 1,
      entityOrder: { character: [], location: [], lore: [], magic: [] },
      summaries: {},
    });
  });

  it("names each id without a summary in an issue of its own", () => {
    const index = { ...defaultWorldIndex(), entityOrder: { character: ["char_a", "char_b"], location: [], lore: ["lore_c"], magic: [] } };
    expect(issues(WorldIndex.safeParse(index))).toEqual([
      ["entityOrder.character.0", "Missing summary: char_a"],
      ["entityOrder.character.1", "Missing summary: char_b"],
      ["entityOrder.lore.0", "Missing summary: lore_c"],
    ]);
  });

  it("refuses an id listed twice and drops unknown keys, allowing a summary no list names", () => {
    const a = testEntity("character", "char_a");
    const index = testIndex(a);
    expect(issues(WorldIndex.safeParse({ ...index, entityOrder: { ...index.entityOrder, character: ["char_a", "char_a"] } }))).toEqual([
      ["entityOrder.character", "Duplicate IDs"],
    ]);
    const unlisted = { ...index, entityOrder: defaultWorldIndex().entityOrder, extra: true };
    expect(WorldIndex.parse(unlisted)).toEqual({ ...index, entityOrder: defaultWorldIndex().entityOrder });
  });
});

describe("the fixed tables", () => {
  it("have the field counts of each type and the scene's list keys", () => {
    expect(Object.fromEntries(Object.entries(worldFieldSets).map(([type, keys]) => [type, keys.length]))).toEqual({
      character: 18,
      location: 16,
      lore: 7,
      magic: 15,
    });
    expect(sceneWorldListKeys).toEqual({ character: "characterIds", location: "locationIds", lore: "loreIds", magic: "magicIds" });
  });
});
