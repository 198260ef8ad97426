import { afterEach, describe, expect, it } from "vitest";
import type { Editor } from "@tiptap/core";
import { documentJson } from "./documentJson";
import { doc, hardBreak, heading, headlessEditor, para, quote, sceneBreak, text } from "./testEditor";

let editor: Editor | null = null;
afterEach(() => {
  editor?.destroy();
  editor = null;
});

const content = doc(
  heading(2, "One"),
  para(text("plain "), text("bold", [{ type: "bold" }]), hardBreak, text("after")),
  sceneBreak,
  quote(para(text("quoted"))),
  { type: "orderedList", attrs: { start: 3, type: null }, content: [{ type: "listItem", content: [para(text("item"))] }] },
  para(),
);

describe("documentJson", () => {
  it("is the editor's own JSON, key order included, after each kind of edit", () => {
    editor = headlessEditor(content);
    const edits: Array<(e: Editor) => void> = [
      () => {},
      (e) => e.chain().focus("end").insertContent("typed").run(),
      (e) => e.chain().setTextSelection(3).insertContent("x").run(),
      (e) => e.chain().setTextSelection(8).toggleBold().run(),
      (e) => e.chain().selectAll().deleteSelection().run(),
      (e) => e.commands.setContent(content),
    ];
    for (const edit of edits) {
      edit(editor);
      expect(JSON.stringify(documentJson(editor.state.doc))).toBe(JSON.stringify(editor.getJSON()));
    }
  });

  it("keeps the JSON of every block the edit left alone, and writes the changed one anew", () => {
    editor = headlessEditor(content);
    const before = documentJson(editor.state.doc);
    editor.chain().setTextSelection(3).insertContent("x").run();
    const after = documentJson(editor.state.doc);
    expect(after.content![0]).not.toBe(before.content![0]);
    expect(after.content![0]).toEqual(heading(2, "Onxe"));
    expect(after.content!.slice(1)).toEqual(before.content!.slice(1));
    after.content!.slice(1).forEach((block, i) => expect(block).toBe(before.content![i + 1]));
  });
});
