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
    const lineEnds: number[] = [];
    let previousBottom: number | null = null;
    let previousCandidate = 0;
    for (const candidate of lineBreakCandidates(block.text)) {
      if (!isCurrent()) return null;
      range.setStart(text, 0);
      range.setEnd(text, candidate);
      const rects = range.getClientRects();
      const bottom: number = rects.length === 0 ? (previousBottom ?? 0) : rects[rects.length - 1]!.bottom;
      if (previousBottom !== null && bottom > previousBottom + 1 && lineEnds.at(-1) !== previousCandidate) {
        lineEnds.push(previousCandidate);
      }
      previousBottom = bottom;
      previousCandidate = candidate;
      if (performance.now() - sliceStart >= kSliceMs) {
        await nextFrame();
        sliceStart = performance.now();
      }
    }
    if (lineEnds.at(-1) !== block.text.length) lineEnds.push(block.text.length);
    measured.push({ block, lineEnds, lineHeight, spacingAfter });
  }
  return measured;
}
