// Put into a blank page by measuring.test.mjs: the book's line measuring over a
// measuring host styled as the application's, on paragraphs the test gives.
import { measureBlocks, type ManuscriptBlock } from "../src/book";
import "../src/workspace/openBook/measurementHost.css";

declare global {
  interface Window {
    __vwMeasure?: (texts: string[]) => Promise<Array<{ lines: number; height: number }>>;
  }
}

window.__vwMeasure = async (texts) => {
  const host = document.createElement("div");
  host.className = "measurement-host";
  document.body.append(host);
  const blocks: ManuscriptBlock[] = texts.map((text, index) => ({ id: `p${index}`, sourceIndex: index, type: "paragraph", text, runs: [] }));
  const measured = await measureBlocks(blocks, host, () => true);
  if (measured === null) throw new Error("measuring stopped");
  return measured.map((item, index) => ({ lines: item.lineEnds.length, height: host.children[index]!.getBoundingClientRect().height }));
};
