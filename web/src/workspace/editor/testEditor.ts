// Tiny builders for the editor's unit tests: a headless editor with the scene
// editor's extensions, and documents written as plain data.
import { Editor } from "@tiptap/core";
import { documentExtensions, type RichTextNode } from "../../document";
import { ParagraphFocus } from "./paragraphFocus";
import { PlainEnter } from "./plainEnter";

export const text = (value: string, marks?: RichTextNode["marks"]): RichTextNode =>
  marks ? { type: "text", text: value, marks } : { type: "text", text: value };
export const para = (...content: RichTextNode[]): RichTextNode =>
  content.length > 0 ? { type: "paragraph", content } : { type: "paragraph" };
export const heading = (level: number, value: string): RichTextNode => ({ type: "heading", attrs: { level }, content: [text(value)] });
export const quote = (...content: RichTextNode[]): RichTextNode => ({ type: "blockquote", content });
export const doc = (...content: RichTextNode[]): RichTextNode => ({ type: "doc", content });
export const sceneBreak: RichTextNode = { type: "horizontalRule", attrs: { role: "scene-break" } };
export const hardBreak: RichTextNode = { type: "hardBreak" };

/** A headless editor over `content`; destroy it after the test. */
export function headlessEditor(content: RichTextNode): Editor {
  return new Editor({
    extensions: [...documentExtensions(), PlainEnter, ParagraphFocus],
    content,
    enableContentCheck: true,
  });
}
