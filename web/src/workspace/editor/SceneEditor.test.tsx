import { act, cleanup, render, screen } from "@testing-library/react";
import type { Editor } from "@tiptap/core";
import { afterEach, describe, expect, it, vi } from "vitest";
import { countSceneWords, takePendingEdits, type RichTextNode } from "../../document";
import { SceneEditor, type SceneEditorProps } from "./SceneEditor";
import { kUnreadableSceneNotice } from "./UnreadableScene";
import { doc, para, text } from "./testEditor";

afterEach(cleanup);

function mount(props: Partial<SceneEditorProps> & { content: RichTextNode }) {
  const onChange = vi.fn();
  const onSelectionText = vi.fn();
  const view = render(<SceneEditor onChange={onChange} onSelectionText={onSelectionText} {...props} />);
  const root = () => view.container.querySelector<HTMLElement & { editor?: Editor }>(".ProseMirror");
  const rerender = (next: RichTextNode) =>
    view.rerender(<SceneEditor onChange={onChange} onSelectionText={onSelectionText} {...props} content={next} />);
  return { view, root, rerender, onChange, onSelectionText };
}

const unknownNode = doc(para(text("kept words")), { type: "footnote", content: [para(text("note"))] });
const unknownMark = doc(para(text("marked", [{ type: "highlight" }])));

describe("SceneEditor", () => {
  it("shows the document without reporting a change, under its labels", () => {
    const { root, onChange } = mount({ content: doc(para(text("hello"))) });
    expect(root()?.classList.contains("draft-editor")).toBe(true);
    expect(root()?.getAttribute("aria-label")).toBe("Scene manuscript");
    expect(root()?.textContent).toBe("hello");
    expect(screen.getByRole("toolbar", { name: "Formatting toolbar" })).toBeTruthy();
    expect(onChange).not.toHaveBeenCalled();
  });

  it("reports each edit after the frame that shows it, in order, with the whole document and its counts", async () => {
    const { root, onChange } = mount({ content: doc(para(text("hello"))) });
    act(() => {
      root()!.editor!.commands.insertContentAt(6, " world");
      root()!.editor!.commands.insertContentAt(12, "s");
    });
    expect(onChange).not.toHaveBeenCalled();
    await vi.waitFor(() => expect(onChange).toHaveBeenCalled());
    const first = doc(para(text("hello world")));
    const second = doc(para(text("hello worlds")));
    expect(onChange.mock.calls).toEqual([
      [first, { wordCount: 2, characterCount: JSON.stringify(first).length }],
      [second, { wordCount: 2, characterCount: JSON.stringify(second).length }],
    ]);
  });

  it.each([
    ["the next key press", () => document.body.dispatchEvent(new KeyboardEvent("keydown", { bubbles: true, key: "s", ctrlKey: true }))],
    ["the next pointer press", () => document.body.dispatchEvent(new Event("pointerdown", { bubbles: true }))],
    ["a save taking the changes shown", () => takePendingEdits()],
  ])("reports a waiting change at once on %s, and never twice", async (_name, press) => {
    const { root, onChange } = mount({ content: doc(para(text("a"))) });
    act(() => void root()!.editor!.commands.insertContentAt(2, "b"));
    press();
    expect(onChange).toHaveBeenCalledTimes(1);
    expect(onChange.mock.calls[0]![0]).toEqual(doc(para(text("ab"))));
    await new Promise((resolve) => setTimeout(resolve, 80));
    expect(onChange).toHaveBeenCalledTimes(1);
  });

  it("reports a waiting change when it goes, and drops one its owner's document replaces", () => {
    const { view, root, rerender, onChange } = mount({ content: doc(para(text("a"))) });
    act(() => void root()!.editor!.commands.insertContentAt(2, "b"));
    rerender(doc(para(text("from elsewhere"))));
    takePendingEdits();
    expect(onChange).not.toHaveBeenCalled();
    act(() => void root()!.editor!.commands.insertContentAt(1, "c"));
    view.unmount();
    expect(onChange).toHaveBeenCalledTimes(1);
    expect(onChange.mock.calls[0]![0]).toEqual(doc(para(text("cfrom elsewhere"))));
  });

  it("reports the editor's own document and its counts after each edit, undo included", () => {
    const code: RichTextNode = { type: "codeBlock", attrs: { language: null }, content: [text("well-")] };
    const { root, onChange } = mount({ content: doc(para(text("one two")), code, para(text("known")), para(text("last"))) });
    const editor = () => root()!.editor!;
    const edits: Array<() => unknown> = [
      () => editor().chain().focus("end").insertContent(" word").run(),
      () => editor().chain().setTextSelection(4).insertContent("-and").run(),
      () => editor().chain().setTextSelection(2).splitBlock().run(),
      () => editor().chain().setTextSelection({ from: 10, to: 20 }).deleteSelection().run(),
      () => editor().commands.undo(),
      () => editor().commands.undo(),
      () => editor().commands.redo(),
    ];
    for (const edit of edits) {
      onChange.mockClear();
      act(() => void edit());
      takePendingEdits();
      expect(onChange).toHaveBeenCalledTimes(1);
      const [reported, counts] = onChange.mock.calls[0]!;
      const own = editor().getJSON();
      expect(JSON.stringify(reported)).toBe(JSON.stringify(own));
      // Counted afresh on a copy that shares no block with anything counted before.
      expect(counts).toEqual({ wordCount: countSceneWords(structuredClone(own) as RichTextNode), characterCount: JSON.stringify(own).length });
    }
    expect(editor().getText()).toContain("word");
  });

  it("takes a different document in silently and leaves an equal one alone", () => {
    const { root, rerender, onChange } = mount({ content: doc(para(text("first"))) });
    rerender(doc(para(text("second"))));
    expect(root()?.textContent).toBe("second");
    const editorDoc = root()!.editor!.state.doc;
    rerender(doc(para(text("second"))));
    expect(root()!.editor!.state.doc).toBe(editorDoc);
    expect(onChange).not.toHaveBeenCalled();
  });

  it("leaves its own reported document alone when it comes back", () => {
    const { root, rerender, onChange } = mount({ content: doc(para(text("a"))) });
    act(() => {
      root()!.editor!.commands.insertContentAt(2, "b");
    });
    takePendingEdits();
    const editorDoc = root()!.editor!.state.doc;
    rerender(onChange.mock.calls[0]![0]);
    expect(root()!.editor!.state.doc).toBe(editorDoc);
  });

  it.each([
    ["an unknown node type", unknownNode, "kept words", "Unknown node type: footnote"],
    ["an unknown mark type", unknownMark, "marked", "There is no mark type highlight in this schema"],
  ])("opens a scene with %s read-only and never reports it", (_name, content, shownText, reason) => {
    const { view, root, onChange } = mount({ content });
    expect(root()).toBeNull();
    expect(screen.getByRole("status").textContent).toBe(kUnreadableSceneNotice + reason);
    expect(view.container.querySelector(".draft-read-only")?.textContent).toContain(shownText);
    expect(view.container.querySelector(".toolbar")?.children.length).toBe(0);
    expect(onChange).not.toHaveBeenCalled();
  });

  it("turns read-only when a refused document is passed in, and back when a good one follows", () => {
    const { view, root, rerender, onChange } = mount({ content: doc(para(text("fine"))) });
    rerender(unknownNode);
    expect(root()).toBeNull();
    expect(screen.getByRole("status").textContent).toContain("Unknown node type: footnote");
    rerender(doc(para(text("restored"))));
    expect(view.container.querySelector(".draft-read-only-notice")).toBeNull();
    expect(root()?.textContent).toBe("restored");
    expect(onChange).not.toHaveBeenCalled();
  });

  it("offers the handwriting font only when one is given", () => {
    const fonts = () => [...screen.getByRole("combobox", { name: "Font" }).querySelectorAll("option")].map((o) => o.textContent);
    const base = ["Georgia", "Times New Roman", "Garamond", "Arial", "Calibri", "Segoe Print"];
    const { view } = mount({ content: doc(para()) });
    expect(fonts()).toEqual(base);
    view.unmount();
    mount({ content: doc(para()), handwritingFont: { familyId: "vw-hand-1", displayName: "My Hand" } });
    expect(fonts()).toEqual([...base, "My Hand"]);
  });
});
