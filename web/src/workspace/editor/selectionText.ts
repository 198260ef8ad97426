// The text a selection covers, as the workspace hands it on (to the memory drawer).
import type { Node as ProseMirrorNode } from "@tiptap/pm/model";

// Leaf nodes (hard breaks, scene breaks) add nothing, whatever text they render as.
const noLeafText = () => "";

/**
 * The text between `from` and `to` in `doc`: "" for an empty range, otherwise the
 * selected text runs with a line feed before each text block after the first.
 */
export function selectionText(doc: ProseMirrorNode, from: number, to: number): string {
  if (from >= to) return "";
  return doc.textBetween(from, to, "\n", noLeafText);
}
