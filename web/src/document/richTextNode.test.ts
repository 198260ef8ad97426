import { describe, expect, it } from "vitest";
import { kMaxDocumentDepth, RichTextDocument, RichTextNode } from "./richTextNode";

function nested(levels: number): unknown {
  let node: unknown = { type: "paragraph" };
  for (let i = 1; i < levels; i++) node = { type: "blockquote", content: [node] };
  return node;
}

describe("RichTextNode", () => {
  it("drops unknown keys on nodes and marks", () => {
    const read = RichTextNode.parse({
      type: "doc",
      extra: 1,
      content: [{ type: "text", text: "a", marks: [{ type: "bold", stray: true }], stray: 2 }],
    });
    expect(read).toEqual({ type: "doc", content: [{ type: "text", text: "a", marks: [{ type: "bold" }] }] });
  });

  it("keeps attributes of any JSON type", () => {
    const attrs = { level: 2, language: null, nested: { a: [1, "b"] } };
    expect(RichTextNode.parse({ type: "heading", attrs }).attrs).toEqual(attrs);
  });

  it.each<[string, unknown]>([
    ["empty type", { type: "" }],
    ["missing type", { content: [] }],
    ["text not a string", { type: "text", text: 5 }],
    ["content not a list", { type: "doc", content: {} }],
    ["bad child", { type: "doc", content: [{ type: 1 }] }],
    ["mark without type", { type: "text", marks: [{}] }],
    ["attrs not an object", { type: "heading", attrs: [1] }],
    ["not an object", "doc"],
  ])("refuses %s", (_name, value) => {
    expect(RichTextNode.safeParse(value).success).toBe(false);
  });

  it("accepts a document at the depth limit", () => {
    expect(RichTextNode.safeParse(nested(kMaxDocumentDepth)).success).toBe(true);
  });

  it.each([kMaxDocumentDepth + 1, 1_000_000])("refuses %s levels with a text, without overflowing", (levels) => {
    const result = RichTextNode.safeParse(nested(levels));
    expect(result.success).toBe(false);
    expect(result.error?.issues.map((issue) => issue.message)).toEqual([
      `Document is nested more than ${kMaxDocumentDepth} levels deep`,
    ]);
  });

  it("refuses deeply nested attributes too", () => {
    let attrs: unknown = 1;
    for (let i = 0; i < 10_000; i++) attrs = { a: attrs };
    expect(RichTextNode.safeParse({ type: "paragraph", attrs }).success).toBe(false);
  });
});

describe("RichTextDocument", () => {
  it.each<[unknown, boolean]>([
    [{ type: "doc" }, true],
    [{ type: "paragraph" }, false],
  ])("%j passes: %s", (value, passes) => {
    expect(RichTextDocument.safeParse(value).success).toBe(passes);
  });
});
