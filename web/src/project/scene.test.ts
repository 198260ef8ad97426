import { describe, expect, it } from "vitest";
import { kMaxDocumentDepth } from "../document";
import { readScene, Scene } from "./scene";
import { outcome, recordVariants } from "./testing";
import { validated } from "./validation";

const at = "2025-03-01T09:30:00.000Z";

function record(): Record<string, unknown> {
  return {
    schemaVersion: 5,
    id: "sc_1",
    chapterId: "ch_1",
    title: "Harbour",
    synopsis: "At night",
    status: "draft",
    tags: ["sea"],
    media: { mediaIds: ["img_1", "img_2"], primaryMediaId: "img_2" },
    world: { characterIds: ["ch_a"], locationIds: [], loreIds: [], magicIds: [] },
    content: {
      type: "doc",
      content: [
        { type: "heading", attrs: { level: 2 }, content: [{ type: "text", text: "The Harbour" }] },
        {
          type: "paragraph",
          attrs: { textAlign: null },
          content: [{ type: "text", marks: [{ type: "bold" }, { type: "link", attrs: { href: "x" } }], text: "Night" }],
        },
      ],
    },
    notes: { type: "doc", content: [{ type: "paragraph" }] },
    statistics: { wordCount: 3, characterCount: 16 },
    createdAt: at,
    updatedAt: at,
  };
}

const replacements: unknown[] = [undefined, null, "", "x", 0, -1, 1.5, true, [], {}, ["img_1"], { type: "doc" }, "2025-02-30T00:00Z"];

function deepDocument(levels: number) {
  let node: Record<string, unknown> = { type: "text", text: "x" };
  for (let i = 1; i < levels; i++) node = { type: i === levels - 1 ? "doc" : "blockquote", content: [node] };
  return node;
}

describe("reading a scene record", () => {
  it("reads every variant of a record exactly as the schema does, value and error alike", () => {
    const all = recordVariants(record(), replacements);
    expect(all.length).toBeGreaterThan(500);
    for (const json of all) {
      expect(outcome(() => readScene(structuredClone(json)))).toEqual(outcome(() => validated(Scene, structuredClone(json))));
    }
  });

  it.each([
    ["at the depth limit", kMaxDocumentDepth, true],
    ["one level past it", kMaxDocumentDepth + 1, false],
  ])("reads a document %s as the schema does", (_, levels, valid) => {
    const json = { ...record(), content: deepDocument(levels) };
    const schema = outcome(() => validated(Scene, structuredClone(json)));
    expect("value" in schema).toBe(valid);
    expect(outcome(() => readScene(structuredClone(json)))).toEqual(schema);
  });

  it("takes a record in the schema's form as it stands, and drops what the schema drops", () => {
    const json = record();
    expect(readScene(json)).toBe(json);
    const withExtra = { ...record(), extra: 1, content: { type: "doc", content: [{ type: "paragraph", attrs: { nested: { a: 1 } } }] } };
    const read = readScene(withExtra);
    expect(read).not.toHaveProperty("extra");
    expect(read.content.content?.[0]?.attrs).toEqual({ nested: { a: 1 } });
  });
});
