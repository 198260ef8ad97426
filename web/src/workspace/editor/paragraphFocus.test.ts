import { afterEach, describe, expect, it } from "vitest";
import type { Editor } from "@tiptap/core";
import { activeParagraphAt, isParagraphFocusOn } from "./paragraphFocus";
import { doc, heading, headlessEditor, para, quote, sceneBreak, text } from "./testEditor";
import type { RichTextNode } from "../../document";

let editor: Editor | null = null;
afterEach(() => editor?.destroy());

const list: RichTextNode = { type: "bulletList", content: [{ type: "listItem", content: [para(text("item"))] }] };
const code: RichTextNode = { type: "codeBlock", attrs: { language: null }, content: [text("code")] };

describe("activeParagraphAt", () => {
  it.each([
    ["a paragraph", doc(para(text("ab")), para(text("cd"))), 6, { from: 4, to: 8, type: "paragraph" }],
    ["a level-2 heading", doc(heading(2, "ab")), 2, { from: 0, to: 4, type: "heading" }],
    ["a paragraph inside a quote (the paragraph)", doc(quote(para(text("ab")))), 3, { from: 1, to: 5, type: "paragraph" }],
    ["a list item's paragraph", doc(list), 4, { from: 2, to: 8, type: "paragraph" }],
    ["a code block inside a quote (the quote)", doc(quote(code)), 3, { from: 0, to: 8, type: "blockquote" }],
  ])("finds %s", (_name, content, pos, expected) => {
    editor = headlessEditor(content);
    const range = activeParagraphAt(editor.state.doc.resolve(pos));
    expect(range).toEqual({ from: expected.from, to: expected.to });
    expect(editor.state.doc.nodeAt(expected.from)?.type.name).toBe(expected.type);
  });

  it.each([
    ["a level-4 heading", doc(heading(4, "ab")), 2],
    ["a top-level code block", doc(code), 2],
    ["the gap before a scene break", doc(sceneBreak, para()), 0],
  ])("finds nothing in %s", (_name, content, pos) => {
    editor = headlessEditor(content);
    expect(activeParagraphAt(editor.state.doc.resolve(pos))).toBeNull();
  });
});

describe("setParagraphFocus", () => {
  it("switches the plugin state and leaves the document alone", () => {
    editor = headlessEditor(doc(para(text("ab"))));
    const before = editor.state.doc;
    expect(isParagraphFocusOn(editor.state)).toBe(false);
    editor.commands.setParagraphFocus(true);
    expect(isParagraphFocusOn(editor.state)).toBe(true);
    expect(editor.state.doc.eq(before)).toBe(true);
    editor.commands.setParagraphFocus(false);
    expect(isParagraphFocusOn(editor.state)).toBe(false);
  });
});
