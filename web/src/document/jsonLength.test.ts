import { describe, expect, it } from "vitest";
import { documentJsonLength } from "./jsonLength";
import { newSceneDocument, type RichTextNode } from "./richTextNode";

const paragraph = (value: string): RichTextNode => ({ type: "paragraph", content: [{ type: "text", text: value }] });

describe("documentJsonLength", () => {
  it.each<[string, RichTextNode]>([
    ["the new-scene document", newSceneDocument()],
    ["an empty doc", { type: "doc" }],
    ["an empty content list", { type: "doc", content: [] }],
    ["several blocks", { type: "doc", content: [paragraph("a"), { type: "horizontalRule", attrs: { role: "scene-break" } }, paragraph("b")] }],
    ["keys after the content", { type: "doc", content: [paragraph("x")], marks: [{ type: "bold" }] }],
    ["blocks that are not nodes", { type: "doc", content: [7, null, undefined, "x"] } as unknown as RichTextNode],
    ["text that JSON escapes", { type: "doc", content: [paragraph('say "hi"\n\u2028 ☃ 😀')] }],
  ])("is the JSON text's length for %s", (_name, document) => {
    expect(documentJsonLength(document)).toBe(JSON.stringify(document).length);
  });

  it("measures each version of an edited document, and other documents in between", () => {
    const blocks = Array.from({ length: 30 }, (_, i) => paragraph(`block ${i}`));
    const versions: RichTextNode[][] = [
      blocks,
      blocks.toSpliced(29, 1, paragraph("block 29 and more")),
      blocks.toSpliced(0, 1),
      blocks.toSpliced(10, 0, paragraph("new"), { type: "horizontalRule" }),
      blocks.toSpliced(5, 20),
      blocks.toSpliced(0, 30, paragraph("all new")),
      [blocks[3]!, blocks[3]!, blocks[3]!],
      blocks,
    ];
    // Each version after the one before it, then the whole run again with another document between each two.
    for (const between of [false, true]) {
      for (const content of versions) {
        const document: RichTextNode = { type: "doc", content };
        expect(documentJsonLength(document)).toBe(JSON.stringify(document).length);
        if (between) documentJsonLength({ type: "doc", content: [paragraph("elsewhere")] });
      }
    }
  });

  it("measures a block kept from an earlier document with the new one's blocks", () => {
    const kept = paragraph("kept");
    documentJsonLength({ type: "doc", content: [kept] });
    const next: RichTextNode = { type: "doc", content: [kept, paragraph("new text")] };
    expect(documentJsonLength(next)).toBe(JSON.stringify(next).length);
  });
});
