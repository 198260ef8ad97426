// Measuring where each block's lines end, in the hidden measuring host: the layout
// engine breaks the lines, and a text range per break candidate tells where. It gives
// the page's thread back every 8 ms and stops as soon as its run is superseded.
import type { ManuscriptBlock } from "./manuscriptBlocks";
import type { MeasuredBlock } from "./pagination";
import { lineBreakCandidates } from "./pagination";

const kElementOfType: Record<ManuscriptBlock["type"], string> = {
  paragraph: "p",
  sceneBreak: "p",
  blockquote: "blockquote",
  heading: "h2",
};

/** How long measuring runs before it waits for the next animation frame. */
const kSliceMs = 8;

function nextFrame(): Promise<void> {
  return new Promise((resolve) => {
    if (typeof requestAnimationFrame === "function") requestAnimationFrame(() => resolve());
    else setTimeout(resolve, 0);
  });
}

function textNodeOf(element: Element): Text | null {
  for (const child of element.childNodes) if (child.nodeType === Node.TEXT_NODE) return child as Text;
  return null;
}

/** Whether the text up to a candidate still ends on the line that began with `first`. */
const onLine = (bottom: number, first: number) => bottom <= first + 1;

/**
 * The candidates that end lines, read from the bottoms of the text up to each (which
 * never go up as the text grows). A line ends at a candidate when the text up to the
 * next one reaches more than 1 pixel lower. Rather than reading every candidate, each
 * line's end is sought from the previous line's length, then by doubling steps and
 * halving: the same ends from a few readings per line. Null when `bottomAt` gives null.
 */
export async function lineEndsOf(
  candidates: readonly number[],
  bottomAt: (index: number) => Promise<number | null>,
): Promise<number[] | null> {
  const ends: number[] = [];
  const count = candidates.length;
  let start = 0;
  let expected = 1;
  while (start < count) {
    const first = await bottomAt(start);
    if (first === null) return null;
    // `last` is known on the line, `beyond` known past it (or the end of the text).
    let last = start;
    let beyond = count;
    const probe = Math.min(count - 1, start + expected - 1);
    if (probe > start) {
      const bottom = await bottomAt(probe);
      if (bottom === null) return null;
      if (onLine(bottom, first)) last = probe;
      else beyond = probe;
    }
    for (let step = 1; beyond === count && last + step < count; step *= 2) {
      const bottom = await bottomAt(last + step);
      if (bottom === null) return null;
      if (onLine(bottom, first)) last += step;
      else beyond = last + step;
    }
    while (beyond - last > 1) {
      const middle = (last + beyond) >> 1;
      const bottom = await bottomAt(middle);
      if (bottom === null) return null;
      if (onLine(bottom, first)) last = middle;
      else beyond = middle;
    }
    ends.push(candidates[last]!);
    expected = last - start + 1;
    start = last + 1;
  }
  return ends;
}

/**
 * The line ends of `blocks` as laid out in `host`, which is emptied first; each
 * block's element (classes `measure-block measure-{type}`) stays there until the next
 * run. Resolves with null as soon as `isCurrent` turns false (checked before each
 * block and each candidate). Rejects with an Error "Could not measure block {id}" when
 * a block's text node cannot be found.
 */
export async function measureBlocks(
  blocks: readonly ManuscriptBlock[],
  host: HTMLElement,
  isCurrent: () => boolean,
): Promise<MeasuredBlock[] | null> {
  host.replaceChildren();
  const measured: MeasuredBlock[] = [];
  const range = host.ownerDocument.createRange();
  let sliceStart = performance.now();
  for (const block of blocks) {
    if (!isCurrent()) return null;
    const element = host.ownerDocument.createElement(kElementOfType[block.type]);
    element.className = `measure-block measure-${block.type}`;
    element.dataset.blockId = block.id;
    element.textContent = block.text === "" ? " " : block.text;
    host.append(element);
    const style = getComputedStyle(element);
    const lineHeight = parseFloat(style.lineHeight);
    const spacingAfter = parseFloat(style.marginBottom) || 0;
    if (block.text === "") {
      measured.push({ block, lineEnds: [0], lineHeight, spacingAfter });
      continue;
    }
    const text = textNodeOf(element);
    if (text === null) throw new Error(`Could not measure block ${block.id}`);
    const candidates = lineBreakCandidates(block.text);
    // The bottom of the text up to candidate k, or null once the run is superseded.
    const bottomAt = async (k: number): Promise<number | null> => {
      if (!isCurrent()) return null;
      range.setStart(text, 0);
      range.setEnd(text, candidates[k]!);
      const rects = range.getClientRects();
      const bottom = rects.length === 0 ? 0 : rects[rects.length - 1]!.bottom;
      if (performance.now() - sliceStart >= kSliceMs) {
        await nextFrame();
        sliceStart = performance.now();
      }
      return bottom;
    };
    const lineEnds = await lineEndsOf(candidates, bottomAt);
    if (lineEnds === null) return null;
    measured.push({ block, lineEnds, lineHeight, spacingAfter });
  }
  return measured;
}
