// The Open Book's current spread: two pages of the fixed page geometry, their text
// drawn from the published fragments in the book's typography.
import type { CSSProperties } from "react";
import type { BookPage, BookSettings, ManuscriptBlock, PageFragment } from "../../book";
import { measurementStyle } from "./MeasurementHost";
import { useWorkspaceStore } from "./workspaceStore";
import "./openBook.css";

const kTagOfType = { paragraph: "p", sceneBreak: "p", blockquote: "blockquote", heading: "h2" } as const;

function Fragment({ fragment, blocks }: { fragment: PageFragment; blocks: ReadonlyMap<string, ManuscriptBlock> }) {
  if (fragment.type === "image") return null;
  if (fragment.type === "sceneBreak") return <p className="book-scene-break" aria-hidden="true">⁂</p>;
  const block = blocks.get(fragment.sourceBlockId);
  if (block === undefined) return null;
  const Tag = kTagOfType[block.type];
  const ends = fragment.to >= block.text.length;
  return (
    <Tag className={`book-text book-${block.type}${fragment.continuation ? " continued" : ""}${ends ? "" : " runs-on"}`} data-block-id={block.id}>
      {block.text.slice(fragment.from, fragment.to)}
    </Tag>
  );
}

function Page({ page, blocks }: { page: BookPage | null; blocks: ReadonlyMap<string, ManuscriptBlock> }) {
  if (page === null) return <div className="book-page book-page-none" />;
  return (
    <div className={`book-page book-page-${page.side} book-layout-${page.layout}`} data-page-number={page.pageNumber}>
      <div className="book-page-text">
        {page.fragments.map((fragment, index) => (
          <Fragment key={index} fragment={fragment} blocks={blocks} />
        ))}
      </div>
      {!page.placeholder && <span className="book-page-number">{page.pageNumber}</span>}
    </div>
  );
}

export function OpenBookSpread({ typography }: { typography: BookSettings["typography"] }) {
  const spreads = useWorkspaceStore((state) => state.spreads);
  const index = useWorkspaceStore((state) => state.spreadIndex);
  const blocks = useWorkspaceStore((state) => state.bookBlocks);
  const setIndex = useWorkspaceStore((state) => state.setSpreadIndex);
  const revision = useWorkspaceStore((state) => state.paginationDiagnostics.revision);
  const spread = spreads[index];
  return (
    <div className="open-book" data-revision={revision} style={measurementStyle(typography) as CSSProperties}>
      <div className="open-book-controls">
        <button type="button" disabled={index <= 0} onClick={() => setIndex(Math.max(0, index - 1))}>
          Previous spread
        </button>
        <button type="button" disabled={index >= spreads.length - 1} onClick={() => setIndex(Math.min(spreads.length - 1, index + 1))}>
          Next spread
        </button>
      </div>
      {spread !== undefined && (
        <div className="book-spread" data-spread-index={spread.index}>
          <Page page={spread.leftPage} blocks={blocks} />
          <Page page={spread.rightPage} blocks={blocks} />
        </div>
      )}
    </div>
  );
}
