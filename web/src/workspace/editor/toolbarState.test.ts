import { afterEach, describe, expect, it } from "vitest";
import type { Editor } from "@tiptap/core";
import type { RichTextNode } from "../../document";
import { doc, heading, headlessEditor, para, quote, text } from "./testEditor";
import { sameToolbarState, toolbarState } from "./toolbarState";

let editor: Editor | null = null;
afterEach(() => editor?.destroy());

const font = (attrs: Record<string, unknown>) => [{ type: "fontFamily", attrs }];

describe("toolbarState", () => {
  it.each<[string, RichTextNode, number, string, string, string[]]>([
    ["plain text", doc(para(text("abc"))), 2, "Georgia", "default", ["Body"]],
    ["a family and a size", doc(para(text("abc", font({ family: "Arial", fontSize: "24px" })))), 2, "Arial", "24px", ["Body"]],
    ["a size alone", doc(para(text("abc", font({ family: null, fontSize: "12px" })))), 2, "Georgia", "12px", ["Body"]],
    ["bold italic underlined text", doc(para(text("abc", [{ type: "bold" }, { type: "italic" }, { type: "underline" }]))), 2, "Georgia", "default", ["Body", "Bold", "Italic", "Underline"]],
    ["a level-2 heading", doc(heading(2, "abc")), 2, "Georgia", "default", ["Heading"]],
    ["a level-3 heading", doc(heading(3, "abc")), 2, "Georgia", "default", []],
    ["a quote", doc(quote(para(text("abc")))), 3, "Georgia", "default", ["Body", "Quote"]],
  ])("shows %s", (_name, content, caret, family, size, active) => {
    editor = headlessEditor(content);
    editor.commands.setTextSelection(caret);
    const state = toolbarState(editor);
    expect({ family: state.family, size: state.size, active: [...state.active] }).toEqual({ family, size, active });
  });
});

describe("sameToolbarState", () => {
  const state = (active: string[], family = "Georgia") => ({ family, size: "default", active: new Set(active) });
  it.each([
    [state(["Bold"]), state(["Bold"]), true],
    [state(["Bold"]), state(["Italic"]), false],
    [state(["Bold"]), state(["Bold", "Italic"]), false],
    [state([], "Arial"), state([]), false],
    [null, null, true],
    [null, state([]), false],
  ])("compares %o and %o", (a, b, same) => {
    expect(sameToolbarState(a, b)).toBe(same);
  });
});
