import { describe, expect, it } from "vitest";
import { countSceneWords, countWords, wordPatternV1, wordPatternV2 } from "./countWords";
import { extractPlainText } from "./plainText";
import { newSceneDocument, type RichTextNode } from "./richTextNode";

const text = (value: string): RichTextNode => ({ type: "text", text: value });
const paragraph = (...content: RichTextNode[]): RichTextNode => ({ type: "paragraph", content });
const doc = (...content: RichTextNode[]): RichTextNode => ({ type: "doc", content });
const line = (value: string) => doc(paragraph(text(value)));

describe("extractPlainText", () => {
  it.each<[string, RichTextNode, string]>([
    ["new-scene document", newSceneDocument(), "\n"],
    ["empty doc", { type: "doc" }, ""],
    ["two paragraphs", doc(paragraph(text("a")), paragraph(text("b"))), "a\nb\n"],
    ["hard break", doc(paragraph(text("a"), { type: "hardBreak" }, text("b"))), "a\nb\n"],
    ["heading then paragraph", doc({ type: "heading", attrs: { level: 2 }, content: [text("Title")] }, paragraph(text("Body"))), "Title\nBody\n"],
    ["code block adds no line feed", doc({ type: "codeBlock", content: [text("abc")] }, paragraph(text("def"))), "abcdef\n"],
    ["half-bold word joins", doc(paragraph({ ...text("wo"), marks: [{ type: "bold" }] }, text("rd"))), "word\n"],
    ["scene break adds nothing", doc(paragraph(text("a")), { type: "horizontalRule", attrs: { role: "scene-break" } }, paragraph(text("b"))), "a\nb\n"],
    ["list item and blockquote", doc({ type: "blockquote", content: [{ type: "bulletList", content: [{ type: "listItem", content: [paragraph(text("x"))] }] }] }), "x\n\n\n"],
  ])("%s", (_name, document, expected) => {
    expect(extractPlainText(document)).toBe(expected);
  });

  it("walks a very deep document without overflowing the stack", () => {
    let node: RichTextNode = text("deep");
    for (let i = 0; i < 100_000; i++) node = { type: "blockquote", content: [node] };
    expect(extractPlainText(node)).toBe("deep" + "\n".repeat(100_000));
  });
});

describe("countWords", () => {
  it.each<[string, string, number, number]>([
    ["don't (ASCII apostrophe)", "don't", 1, 1],
    ["don’t (right single quote)", "don’t", 1, 1],
    ["trailing apostrophe", "dogs' bones", 2, 2],
    ["well-known", "well-known", 2, 1],
    ["hyphen U+2010", "well‐known", 2, 1],
    ["non-breaking hyphen U+2011", "well‑known", 2, 1],
    ["figure dash U+2012 never joins", "well‒known", 2, 2],
    ["end- at the end", "end-", 1, 1],
    ["em dash", "yes—no", 2, 2],
    ["3.14", "3.14", 2, 2],
    ["1,000", "1,000", 2, 2],
    ["snake_case", "snake_case", 2, 2],
    ["CJK run without spaces", "我们今天去公园", 1, 1],
    ["Thai without spaces", "สวัสดีครับ", 1, 1],
    ["emoji alone", "😀 🎉", 0, 0],
    ["emoji between words", "cat😀dog", 2, 2],
    ["decomposed ï", "nai\u0308ve", 1, 1],
    ["combining mark cannot begin a word", "\u0308abc", 1, 1],
    ["lone combining mark", "\u0308", 0, 0],
    ["whitespace only", " \t\n ", 0, 0],
    ["ordinary sentence", "The quick brown fox", 4, 4],
    ["hyphen before punctuation", "co-.op", 2, 2],
  ])("%s", (_name, value, v1, v2) => {
    expect(countWords(line(value), 1)).toBe(v1);
    expect(countWords(line(value), 2)).toBe(v2);
  });

  it.each<[string, RichTextNode, number]>([
    ["new-scene document", newSceneDocument(), 0],
    ["empty doc", { type: "doc" }, 0],
    ["two paragraphs", doc(paragraph(text("a")), paragraph(text("b"))), 2],
    ["hard break separates", doc(paragraph(text("a"), { type: "hardBreak" }, text("b"))), 2],
    ["heading separates", doc({ type: "heading", content: [text("end")] }, paragraph(text("start"))), 2],
    ["code block joins", doc({ type: "codeBlock", content: [text("abc")] }, paragraph(text("def"))), 1],
    ["text run without text", doc(paragraph({ type: "text" })), 0],
  ])("%s", (_name, document, expected) => {
    expect(countWords(document)).toBe(expected);
    expect(countSceneWords(document)).toBe(expected);
  });

  it("defaults to version 2", () => {
    expect(countWords(line("well-known"))).toBe(1);
  });

  it.each([0, 3, 1.5, Number.NaN])("refuses version %s before counting", (version) => {
    const poisoned = { get type(): string { throw new Error("counted"); } } as unknown as RichTextNode;
    expect(() => countWords(poisoned, version)).toThrow(`Unsupported manuscript tokenizer version: ${version}`);
  });

  it("counts the same twice in a row (no pattern state carried over)", () => {
    const document = line("one two three");
    expect([countWords(document), countWords(document)]).toEqual([3, 3]);
  });
});

describe("countWords by blocks", () => {
  const code = (value: string): RichTextNode => ({ type: "codeBlock", content: [text(value)] });
  const rule: RichTextNode = { type: "horizontalRule", attrs: { role: "scene-break" } };
  // The whole text counted at once, as the rule reads.
  const wholeText = (document: RichTextNode, version: 1 | 2) => {
    const words = extractPlainText(document).match(new RegExp(version === 1 ? wordPatternV1 : wordPatternV2));
    return words?.length ?? 0;
  };

  it.each<[string, RichTextNode[], number]>([
    ["a code block runs on into the paragraph", [code("abc"), paragraph(text("def"))], 1],
    ["a hyphen at a code block's end joins across it", [code("well-"), paragraph(text("known"))], 1],
    ["an apostrophe at a code block's end joins across it", [code("don'"), paragraph(text("t go"))], 2],
    ["two code blocks and a scene break run on together", [code("ab"), rule, code("cd"), paragraph(text("ef gh"))], 2],
    ["a code block last", [paragraph(text("one two")), code("three")], 3],
    ["a hyphen at a paragraph's end does not join", [paragraph(text("well-")), paragraph(text("known"))], 2],
    ["a scene break between paragraphs", [paragraph(text("a")), rule, paragraph(text("b"))], 2],
    ["a list and a quote", [{ type: "bulletList", content: [{ type: "listItem", content: [paragraph(text("x y"))] }] }, { type: "blockquote", content: [code("z")] }, code("w")], 4],
  ])("%s", (_name, blocks, v2) => {
    const document = doc(...blocks);
    expect(countWords(document, 2)).toBe(v2);
    expect(countWords(document, 2)).toBe(wholeText(document, 2));
    expect(countWords(document, 1)).toBe(wholeText(document, 1));
  });

  it("counts a block kept from an earlier document by its new neighbours", () => {
    const kept = code("well-");
    expect(countWords(doc(kept, paragraph(text("known"))))).toBe(1);
    expect(countWords(doc(kept, paragraph(text(" known"))))).toBe(2);
    expect(countWords(doc(paragraph(text("a")), kept))).toBe(2);
  });

  // Edits as an editor makes them: each new list keeps the blocks it does not touch as
  // the same objects. Other documents and the other version are counted in between.
  it("counts every version of an edited document as the whole text, whatever was counted before", () => {
    let seed = 7;
    const random = (below: number) => {
      seed = (seed * 1103515245 + 12345) % 2147483648;
      return seed % below;
    };
    const pieces = ["well-", "known", " ", "don'", "t go", "a b", "", "-x"];
    const block = (): RichTextNode => {
      const value = pieces[random(pieces.length)]! + pieces[random(pieces.length)]!;
      return [() => paragraph(text(value)), () => code(value), () => rule, () => paragraph()][random(4)]!();
    };
    let blocks: RichTextNode[] = Array.from({ length: 12 }, block);
    for (let step = 0; step < 400; step++) {
      const at = random(blocks.length + 1);
      const edit = random(4);
      blocks =
        edit === 0 ? blocks.toSpliced(at, 1, block())
        : edit === 1 ? blocks.toSpliced(at, 0, block())
        : edit === 2 ? blocks.toSpliced(at, 2)
        : blocks.toSpliced(at, 1, block(), block());
      if (blocks.length === 0) blocks = [block()];
      const document = doc(...blocks);
      if (step % 5 === 0) countWords(doc(block(), block()), 2);
      if (step % 7 === 0) countWords(document, 1);
      expect(countWords(document, 2)).toBe(wholeText(document, 2));
      if (step % 3 === 0) expect(countWords(document, 1)).toBe(wholeText(document, 1));
    }
  });

  it("reads anything but a node among the blocks as no text, as the walk does", () => {
    const document = { type: "doc", content: [paragraph(text("one")), 7, "two", null] } as unknown as RichTextNode;
    expect(countWords(document)).toBe(1);
  });

  it("counts a root with text of its own whole", () => {
    expect(countWords({ type: "text", text: "one", content: [text(" two")] })).toBe(2);
    expect(countWords({ type: "hardBreak", content: [text("one")] })).toBe(1);
  });
});

describe("new-scene document", () => {
  it("is 47 characters of compact JSON", () => {
    expect(JSON.stringify(newSceneDocument()).length).toBe(47);
  });
});
