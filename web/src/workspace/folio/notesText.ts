// A scene's notes as the folio's plain text area shows and stores them.
import { extractPlainText, type RichTextNode } from "../../document";

/**
 * The notes' whole text: every block's text, blocks separated by a line feed, so that
 * notes written elsewhere with several blocks are shown whole. A note stored from the
 * text area reads back exactly as typed; no notes read as "".
 */
export function notesText(notes: RichTextNode | undefined): string {
  if (notes === undefined) return "";
  const text = extractPlainText(notes);
  // Each block ends in a line feed; the last one separates nothing.
  return text.endsWith("\n") ? text.slice(0, -1) : text;
}

/** The notes document for `text`: one paragraph holding all of it, or an empty paragraph. */
export function notesDocument(text: string): RichTextNode {
  const paragraph: RichTextNode = text === "" ? { type: "paragraph" } : { type: "paragraph", content: [{ type: "text", text }] };
  return { type: "doc", content: [paragraph] };
}
