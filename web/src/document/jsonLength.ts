// The length of a document's compact JSON text, as scene statistics store it.
import type { RichTextNode } from "./richTextNode";
import { changedRanges, sharesAnEnd, type BlockRange } from "./changedRanges";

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

function rangeLength(blocks: readonly RichTextNode[], { from, to }: BlockRange): number {
  let total = 0;
  for (let i = from; i < to; i++) total += blockLength(blocks[i]!);
  return total;
}

// The blocks measured last and their summed length. The editor measures each version
// of its document in turn: the sum is carried over, so that a key press costs what it
// changed and not a look-up for every block of a long scene.
let last: { blocks: readonly RichTextNode[]; sum: number } = { blocks: [], sum: 0 };

function blocksLength(blocks: readonly RichTextNode[]): number {
  // Another document shares neither end with the last one measured: it is measured whole.
  const shared = sharesAnEnd(last.blocks, blocks);
  let sum: number;
  if (shared) {
    const changed = changedRanges(last.blocks, blocks);
    sum = last.sum - rangeLength(last.blocks, changed.before) + rangeLength(blocks, changed.after);
  } else {
    sum = rangeLength(blocks, { from: 0, to: blocks.length });
  }
  last = { blocks, sum };
  return sum;
}

/** `JSON.stringify(document).length`, in UTF-16 code units, without writing out its unchanged blocks again. */
export function documentJsonLength(document: RichTextNode): number {
  const blocks = document.content;
  if (!Array.isArray(blocks) || blocks.length === 0) return JSON.stringify(document).length;
  // The text with an empty list in place of the blocks, then the blocks and their commas inside it.
  const frame = JSON.stringify({ ...document, content: [] }).length;
  return frame + blocks.length - 1 + blocksLength(blocks);
}
