// The length of a document's compact JSON text, as scene statistics store it.
import type { RichTextNode } from "./richTextNode";

// By block object, as word counting keeps its counts: records are never changed in
// place, so a key press measures only the block it changed.
const blockLengths = new WeakMap<RichTextNode, number>();

function blockLength(block: RichTextNode): number {
  // In a list, what has no JSON text of its own is written "null".
  if (typeof block !== "object" || block === null) return (JSON.stringify(block) ?? "null").length;
  let length = blockLengths.get(block);
  if (length === undefined) {
    length = JSON.stringify(block).length;
    blockLengths.set(block, length);
  }
  return length;
}

/** `JSON.stringify(document).length`, in UTF-16 code units, without writing out its unchanged blocks again. */
export function documentJsonLength(document: RichTextNode): number {
  const blocks = document.content;
  if (!Array.isArray(blocks) || blocks.length === 0) return JSON.stringify(document).length;
  // The text with an empty list in place of the blocks, then the blocks and their commas inside it.
  const frame = JSON.stringify({ ...document, content: [] }).length;
  return blocks.reduce((total, block) => total + blockLength(block), frame + blocks.length - 1);
}
