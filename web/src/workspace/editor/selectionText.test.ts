import { afterEach, describe, expect, it } from "vitest";
import type { Editor } from "@tiptap/core";
import { selectionText } from "./selectionText";
import { doc, hardBreak, headlessEditor, para, quote, sceneBreak, text } from "./testEditor";

let editor: Editor | null = null;
afterEach(() => editor?.destroy());

describe("selectionText", () => {
  // Positions: a paragraph's text starts one past its opening.
  it.each([
    ["a collapsed selection", doc(para(text("abc"))), 2, 2, ""],
    ["part of one paragraph", doc(para(text("abcdef"))), 2, 5, "bcd"],
    ["two paragraphs", doc(para(text("ab")), para(text("cd"))), 1, 7, "ab\ncd"],
    ["a hard break", doc(para(text("ab"), hardBreak, text("cd"))), 1, 6, "abcd"],
    ["a scene break between paragraphs", doc(para(text("ab")), sceneBreak, para(text("cd"))), 1, 8, "ab\ncd"],
    ["a paragraph inside a quote", doc(para(text("ab")), quote(para(text("cd")))), 1, 9, "ab\ncd"],
  ])("reports %s", (_name, content, from, to, expected) => {
    editor = headlessEditor(content);
    expect(selectionText(editor.state.doc, from, to)).toBe(expected);
  });
});
