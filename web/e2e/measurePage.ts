// Put into a blank page by measuring.test.mjs: the book's line measuring over a
// measuring host styled as the application's, on paragraphs the test gives.
import { lineBreakCandidates, measureBlocks, type ManuscriptBlock } from "../src/book";
import "../src/workspace/openBook/measurementHost.css";

declare global {
  interface Window {
    __vwMeasure?: (texts: string[]) => Promise<Array<{ lines: number; height: number; linear: boolean }>>;
  }
}

/** The line ends of `element`'s text read at every candidate, one range each. */
function linearEnds(element: Element, text: string): number[] {
  const node = element.firstChild!;
  const range = document.createRange();
  const ends: number[] = [];
  let previous: { bottom: number; candidate: number } | null = null;
  for (const candidate of lineBreakCandidates(text)) {
    range.setStart(node, 0);
    range.setEnd(node, candidate);
    const rects = range.getClientRects();
    const bottom = rects[rects.length - 1]!.bottom;
    if (previous !== null && bottom > previous.bottom + 1 && ends.at(-1) !== previous.candidate) ends.push(previous.candidate);
    previous = { bottom, candidate };
  }
  if (ends.at(-1) !== text.length) ends.push(text.length);
  return ends;
}

window.__vwMeasure = async (texts) => {
  const host = document.createElement("div");
  host.className = "measurement-host";
  document.body.append(host);
  const blocks: ManuscriptBlock[] = texts.map((text, index) => ({ id: `p${index}`, sourceIndex: index, type: "paragraph", text, runs: [] }));
  const measured = await measureBlocks(blocks, host, () => true);
  if (measured === null) throw new Error("measuring stopped");
  return measured.map((item, index) => {
    const element = host.children[index]!;
    const linear = JSON.stringify(linearEnds(element, item.block.text)) === JSON.stringify(item.lineEnds);
    return { lines: item.lineEnds.length, height: element.getBoundingClientRect().height, linear };
  });
};
