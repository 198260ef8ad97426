import { describe, expect, it } from "vitest";
import { buildBookBlocks, collectTextRuns, sceneToBlocks, type BlockSourceNode, type BookBlockSource } from "./index";

const text = (value: string, ...marks: BlockSourceNode["marks"] & object): BlockSourceNode => ({ type: "text", text: value, marks });
const paragraph = (...content: BlockSourceNode[]): BlockSourceNode => ({ type: "paragraph", content });
const doc = (...content: BlockSourceNode[]): BlockSourceNode => ({ type: "doc", content });

describe("collectTextRuns", () => {
  it("gives runs depth first with styles in mark order, the font family and hard breaks", () => {
    const node = paragraph(
      text("Bold", { type: "italic" }, { type: "bold" }, { type: "link", attrs: { href: "x" } }),
      { type: "hardBreak" },
      text("set", { type: "fontFamily", attrs: { family: "Garamond", fontSize: null } }),
      text("odd", { type: "fontFamily", attrs: { family: null } }),
    );
    expect(collectTextRuns(node)).toEqual([
      { text: "Bold", styles: ["italic", "bold"] },
      { text: "\n", styles: [] },
      { text: "set", styles: [], fontFamily: "Garamond" },
      { text: "odd", styles: [] },
    ]);
  });
});

describe("sceneToBlocks", () => {
  it("keeps the positions of dropped nodes in the ids", () => {
    const blocks = sceneToBlocks(
      doc(paragraph(text("One")), { type: "bulletList", content: [] }, paragraph(text("Two")), { type: "horizontalRule" }),
      "sc_7",
    );
    expect(blocks.map((block) => [block.id, block.type, block.text, block.sourceIndex])).toEqual([
      ["sc_7:block:0", "paragraph", "One", 0],
      ["sc_7:block:2", "paragraph", "Two", 2],
      ["sc_7:block:3", "sceneBreak", "", 3],
    ]);
  });

  it("reads a heading's level, 2 without one", () => {
    const blocks = sceneToBlocks(doc({ type: "heading", attrs: { level: 3 }, content: [text("A")] }, { type: "heading", content: [text("B")] }));
    expect(blocks.map((block) => [block.id, block.level])).toEqual([["sc_001:block:0", 3], ["sc_001:block:1", 2]]);
  });

  it("parts a block quote's paragraphs with one line feed", () => {
    const [quote] = sceneToBlocks(doc({ type: "blockquote", content: [paragraph(text("Quoted")), paragraph(text("More"))] }));
    expect(quote).toMatchObject({ type: "blockquote", text: "Quoted\nMore" });
  });

  it("refuses a root that is not a document", () => {
    expect(() => sceneToBlocks(paragraph())).toThrow("Invalid TipTap document root");
  });
});

function source(): BookBlockSource {
  return {
    manifest: { manuscript: { chapterOrder: ["ch_1", "ch_gone"], looseSceneOrder: ["sc_l"] } },
    chapters: new Map([["ch_1", { title: "One", sceneOrder: ["sc_1", "sc_gone"] }]]),
    scenes: new Map([
      ["sc_1", { title: "Arrival", content: doc(paragraph(text("Hello"))) }],
      ["sc_l", { title: "Aside", content: doc(paragraph(text("Loose"))) }],
    ]),
    foundDocuments: [
      { id: "found_a", title: "Letter", includeInOpenBook: true, linkedSceneId: "sc_1", body: "Come home.", sender: "Mara" },
      { id: "found_b", title: "Hidden", includeInOpenBook: false, linkedSceneId: "sc_1", body: "No." },
      { id: "found_c", title: "Elsewhere", includeInOpenBook: true, linkedSceneId: "sc_l", body: "Loose letter" },
    ],
  };
}

describe("buildBookBlocks", () => {
  it("lays out chapters, scenes and their found documents in reading order", () => {
    const blocks = buildBookBlocks(source(), false);
    expect(blocks.map((block) => [block.id, block.type, block.text, block.boundary ?? null, block.chapterId ?? null, block.sceneId ?? null])).toEqual([
      ["ch_1:chapter-start", "heading", "One", "chapter-start", "ch_1", null],
      ["sc_1:scene-start", "heading", "Arrival", "scene-start", "ch_1", "sc_1"],
      ["sc_1:block:0", "paragraph", "Hello", null, "ch_1", "sc_1"],
      ["found_a:title", "heading", "Letter", null, "ch_1", "sc_1"],
      ["found_a:body:0", "paragraph", "Come home.", null, "ch_1", "sc_1"],
      ["found_a:body:1", "paragraph", "From: Mara", null, "ch_1", "sc_1"],
      ["ch_1:chapter-end", "heading", "", "chapter-end", "ch_1", null],
    ]);
    expect(blocks[0]).toMatchObject({ sourceIndex: -1, level: 1 });
  });

  it("adds the loose scenes under the chapter id loose, without found documents", () => {
    const blocks = buildBookBlocks(source(), true).slice(7);
    expect(blocks.map((block) => [block.id, block.chapterId])).toEqual([
      ["sc_l:scene-start", "loose"],
      ["sc_l:block:0", "loose"],
    ]);
  });
});
