import { describe, expect, it } from "vitest";
import { filterWorldSummaries, type WorldFilterOptions } from "./filterWorldSummaries";
import { testEntity, testIndex } from "./testing";
import { upsertWorldSummary } from "./worldOperations";

const index = testIndex(
  testEntity("character", "char_z", { name: "Zed", category: "Crew", tags: ["sailor"], updatedAt: "2025-03-03T00:00:00.000Z", createdAt: "2025-01-01T00:00:00.000Z" }),
  testEntity("character", "char_a", { name: "ángela", subtitle: "The Pilot", tags: ["Navigator"], updatedAt: "2025-03-01T00:00:00Z", createdAt: "2025-01-03T00:00:00.000Z" }),
  testEntity("location", "loc_b", { name: "Brine Harbour", summary: "A port of SALT", category: "Coast", updatedAt: "2025-03-02T00:00:00.000Z", createdAt: "2025-01-02T00:00:00.00Z" }),
  testEntity("lore", "lore_m", { name: "Mara's Tide", category: "", tags: ["sea", "Old"] }),
);
// A summary that no order list names is still found.
const { char_z: _listed, ...rest } = index.summaries;
const unlisted = { ...index, entityOrder: { ...index.entityOrder, character: ["char_a"] }, summaries: { ...rest, char_z: index.summaries.char_z! } };

const names = (options?: WorldFilterOptions) => filterWorldSummaries(unlisted, options).map((summary) => summary.name);

describe("filtering world summaries", () => {
  it.each<[string, WorldFilterOptions | undefined, string[]]>([
    ["nothing, by name in the locale's order", undefined, ["ángela", "Brine Harbour", "Mara's Tide", "Zed"]],
    ["a type", { type: "character" }, ["ángela", "Zed"]],
    ["a query in the name, any case", { query: "HARB" }, ["Brine Harbour"]],
    ["a query in the subtitle", { query: "pilot" }, ["ángela"]],
    ["a query in the summary", { query: "salt" }, ["Brine Harbour"]],
    ["a query in the category", { query: "crew" }, ["Zed"]],
    ["a query that is part of a tag", { query: "navig" }, ["ángela"]],
    ["a tag ignoring case", { tag: "navigator" }, ["ángela"]],
    ["a tag written with a capital", { tag: "SEA" }, ["Mara's Tide"]],
    ["a part of a tag as the tag", { tag: "sea" + "s" }, []],
    ["a category exactly", { category: "Coast" }, ["Brine Harbour"]],
    ["a category in another case", { category: "coast" }, []],
    ["every filter at once", { type: "location", category: "Coast", query: "port" }, ["Brine Harbour"]],
    ["updated, newest first", { sort: "updated" }, ["Zed", "Brine Harbour", "Mara's Tide", "ángela"]],
    ["created, newest first", { sort: "created" }, ["Mara's Tide", "ángela", "Brine Harbour", "Zed"]],
    ["category, a missing one first", { sort: "category" }, ["ángela", "Mara's Tide", "Brine Harbour", "Zed"]],
    ["type", { sort: "type", type: "all" }, ["ángela", "Zed", "Brine Harbour", "Mara's Tide"]],
    ["an unknown sort, by name", { sort: "colour" }, ["ángela", "Brine Harbour", "Mara's Tide", "Zed"]],
  ])("by %s", (_name, options, expected) => {
    expect(names(options)).toEqual(expected);
  });
});

describe("filtering a changed index", () => {
  it("follows the new index, not the order worked out for the one before", () => {
    const first = testIndex(testEntity("character", "char_a", { name: "Alba" }), testEntity("character", "char_b", { name: "Bryn" }));
    expect(filterWorldSummaries(first).map((summary) => summary.name)).toEqual(["Alba", "Bryn"]);
    const renamed = upsertWorldSummary(first, testEntity("character", "char_a", { name: "Zora", tags: ["Sea"] }));
    expect(filterWorldSummaries(renamed).map((summary) => summary.name)).toEqual(["Bryn", "Zora"]);
    expect(filterWorldSummaries(renamed, { tag: "sea" }).map((summary) => summary.name)).toEqual(["Zora"]);
    expect(filterWorldSummaries(first, { query: "zor" })).toEqual([]);
  });
});
