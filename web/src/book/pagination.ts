// Filling book pages from measured line ends, chapter openings, numbering and the
// pairing of pages into spreads. Pure: plain data in, plain data out; the line ends
// come from the measuring host, and nothing here lays out text itself.
import type { BookSettings } from "./bookSettings";
import type { ManuscriptBlock } from "./manuscriptBlocks";

export type MeasuredBlock = {
  block: ManuscriptBlock;
  /** Ascending offsets at which the block's lines end; the last is the text length ([0] when empty). */
  lineEnds: number[];
  lineHeight: number;
  spacingAfter: number;
};

export type PageFragment =
  | { type: "text"; sourceBlockId: string; from: number; to: number; continuation: boolean }
  | { type: "sceneBreak"; sourceBlockId: string }
  | {
      type: "image";
      placementId: string;
      mediaId: string;
      fit: string;
      position: string;
      caption?: string;
      spreadPart?: "left" | "right";
    };

export type ChapterOpening = {
  presetId: string;
  number?: string;
  title?: string;
  subtitle?: string;
  epigraph?: string;
  attribution?: string;
  illustrationMediaId?: string;
  ornamentId?: string;
};

export type BookPage = {
  id: string;
  pageNumber: number;
  side: "left" | "right";
  fragments: PageFragment[];
  layout: "text" | "chapter-opening" | "blank" | "image";
  blankReason?: "recto-chapter-start";
  dropCapBlockId?: string;
  directiveId?: string;
  presetId?: string;
  directive?: unknown;
  placeholder?: true;
  runningHeader?: string;
  chapterId?: string;
  sceneId?: string;
  chapterOpening?: ChapterOpening;
};

export type BookSpread = { index: number; leftPage: BookPage | null; rightPage: BookPage };

/** The chapter options that openings read (a chapter's `bookOptions`). */
export type OpeningOptions = {
  startOnRecto?: boolean;
  forceNewSpread?: boolean;
  dropCapFirstParagraph?: boolean;
};

export const kSceneBreakHeight = 52;

/** The page's number and side from its position (from 1; odd pages are right pages). */
function numbered(page: BookPage, pageNumber: number): BookPage {
  return { ...page, id: `page-${pageNumber}`, pageNumber, side: pageNumber % 2 === 1 ? "right" : "left" };
}

/** The same pages with ids, numbers and sides set from their positions. */
export function numberPages(pages: readonly BookPage[]): BookPage[] {
  return pages.map((page, index) => numbered(page, index + 1));
}

/** The offsets just after every run of white space (never 0), and the text's length. */
export function lineBreakCandidates(text: string): number[] {
  const offsets: number[] = [];
  for (const match of text.matchAll(/\s+/g)) {
    const end = match.index + match[0].length;
    if (end > 0) offsets.push(end);
  }
  if (offsets.at(-1) !== text.length) offsets.push(text.length);
  return offsets;
}

/**
 * Fills pages of `pageHeight` with the measured blocks: a heading keeps its line, its
 * space and two lines of the next block together; a block never leaves a single line
 * at the foot of a page nor sends its last line alone to the next; a scene break of
 * `sceneBreakHeight` starts a new page when it does not fit. A page without fragments
 * always takes at least one line, so every block is placed at any page height. An
 * empty book gives one empty page.
 */
export function paginateBlocks(
  measured: readonly MeasuredBlock[],
  { pageHeight, sceneBreakHeight }: { pageHeight: number; sceneBreakHeight: number },
): BookPage[] {
  const pages: BookPage[] = [];
  let fragments: PageFragment[] = [];
  let remaining = pageHeight;
  const closePage = () => {
    pages.push(numbered({ id: "", pageNumber: 0, side: "right", fragments, layout: "text" }, pages.length + 1));
    fragments = [];
    remaining = pageHeight;
  };
  measured.forEach((item, index) => {
    const { block, lineEnds, lineHeight, spacingAfter } = item;
    if (block.type === "sceneBreak") {
      if (remaining < sceneBreakHeight && fragments.length > 0) closePage();
      fragments.push({ type: "sceneBreak", sourceBlockId: block.id });
      remaining -= sceneBreakHeight;
      return;
    }
    const length = block.text.length;
    const nextLineHeight = measured[index + 1]?.lineHeight ?? lineHeight;
    let offset = 0;
    for (;;) {
      let fit = Math.floor((remaining - spacingAfter) / lineHeight);
      const ahead = lineEnds.filter((end) => end > offset);
      const left = ahead.length === 0 ? 1 : ahead.length;
      const started = fragments.length > 0;
      if (started && block.type === "heading" && remaining < lineHeight + spacingAfter + 2 * nextLineHeight) {
        closePage();
        continue;
      }
      if (started && fit < 2) {
        closePage();
        continue;
      }
      if (left === fit + 1) fit -= 1;
      // On an empty page the block goes on regardless: waiting for more room would never end.
      if (started && left > fit && fit < 2) {
        closePage();
        continue;
      }
      const take = Math.max(1, Math.min(fit, left));
      const to = length === 0 ? 0 : Math.min(ahead[take - 1] ?? length, length);
      fragments.push({ type: "text", sourceBlockId: block.id, from: offset, to, continuation: offset > 0 });
      const finished = to >= length;
      remaining -= take * lineHeight + (finished ? spacingAfter : 0);
      if (finished) break;
      offset = to;
      closePage();
    }
  });
  if (fragments.length > 0 || pages.length === 0) closePage();
  return pages;
}

const kChapterStart = ":chapter-start";
const kSceneStart = ":scene-start";
const kChapterEnd = ":chapter-end";

function chapterStartOf(fragment: PageFragment): string | null {
  return fragment.type !== "image" && fragment.sourceBlockId.endsWith(kChapterStart)
    ? fragment.sourceBlockId.slice(0, -kChapterStart.length)
    : null;
}

function dropCapBlock(fragments: readonly PageFragment[]): string | undefined {
  for (const fragment of fragments) {
    if (fragment.type === "image") continue;
    const id = fragment.sourceBlockId;
    // A chapter's empty end heading (of a chapter without text) cannot carry a letter.
    if (!id.endsWith(kChapterStart) && !id.endsWith(kSceneStart) && !id.endsWith(kChapterEnd)) return id;
  }
  return undefined;
}

/**
 * Turns chapter starts into chapter-opening pages. Under the rule "continuous" a
 * chapter without `startOnRecto` or `forceNewSpread` stays in the flow; otherwise
 * its start and what follows on that page move to a new page (or the page itself
 * becomes the opening when the start heads it), and under "recto" or either option
 * a blank page goes before an opening that would fall on a left page. The opening's
 * drop cap is its first block that is not a chapter or scene heading, unless the
 * chapter turns the drop cap off. The pages given are not changed.
 */
export function applyChapterOpenings(
  pages: readonly BookPage[],
  settings: Pick<BookSettings, "manuscript">,
  optionsOf: (chapterId: string) => OpeningOptions | undefined,
): BookPage[] {
  const rule = settings.manuscript.chapterStartRule;
  let book = pages.map((page) => ({ ...page, fragments: [...page.fragments] }));
  // Openings made here: their own heading stays where it is when the page is visited again.
  const openings = new Set<BookPage>();
  for (let position = 0; position < book.length; position++) {
    const page = book[position]!;
    const at = page.fragments.findIndex((fragment, index) => {
      if (index === 0 && openings.has(page)) return false;
      const chapterId = chapterStartOf(fragment);
      if (chapterId === null) return false;
      const options = optionsOf(chapterId);
      return rule !== "continuous" || options?.startOnRecto === true || options?.forceNewSpread === true;
    });
    if (at < 0) continue;
    const options = optionsOf(chapterStartOf(page.fragments[at]!)!);
    if (at > 0) {
      // The start and what follows it go to a new page; the page they leave is not refilled.
      book.splice(position, 1, { ...page, fragments: page.fragments.slice(0, at) }, {
        ...page,
        fragments: page.fragments.slice(at),
        layout: "chapter-opening",
      });
    } else {
      book[position] = { ...page, layout: "chapter-opening" };
    }
    book = numberPages(book);
    let openingAt = position + (at > 0 ? 1 : 0);
    const wantsRecto = rule === "recto" || options?.startOnRecto === true || options?.forceNewSpread === true;
    if (wantsRecto && book[openingAt]!.side === "left") {
      const blank: BookPage = { id: "", pageNumber: 0, side: "left", fragments: [], layout: "blank", blankReason: "recto-chapter-start" };
      book.splice(openingAt, 0, blank);
      book = numberPages(book);
      openingAt++;
    }
    openings.add(book[openingAt]!);
    // Visit the opening next: another chapter may start further down it.
    position = openingAt - 1;
  }
  // Drop caps last, once no further chapter can leave an opening.
  return numberPages(book).map((page) => {
    if (page.layout !== "chapter-opening") return page;
    const { dropCapBlockId: _earlier, ...rest } = page;
    const first = page.fragments[0];
    const chapterId = first === undefined ? null : chapterStartOf(first);
    const wanted = chapterId === null || optionsOf(chapterId)?.dropCapFirstParagraph !== false;
    const dropCap = wanted ? dropCapBlock(page.fragments) : undefined;
    return dropCap === undefined ? rest : { ...rest, dropCapBlockId: dropCap };
  });
}

/**
 * Pages paired into spreads: page 1 alone on the right, then 2 and 3, 4 and 5, …; a
 * last left page without a partner faces an empty placeholder page. No pages give
 * no spreads.
 */
export function pairSpreads(pages: readonly BookPage[]): BookSpread[] {
  if (pages.length === 0) return [];
  const spreads: BookSpread[] = [{ index: 0, leftPage: null, rightPage: pages[0]! }];
  for (let index = 1; index < pages.length; index += 2) {
    const leftPage = pages[index]!;
    const rightPage = pages[index + 1] ?? {
      id: `page-${leftPage.pageNumber + 1}`,
      pageNumber: leftPage.pageNumber + 1,
      side: "right",
      fragments: [],
      layout: "blank",
      placeholder: true,
    };
    spreads.push({ index: spreads.length, leftPage, rightPage });
  }
  return spreads;
}

/** The settings that change where lines and pages break, as one text to compare. */
export function bookGeometryFingerprint(settings: BookSettings): string {
  const { page, manuscript, typography, headers } = settings;
  return JSON.stringify({ page, manuscript, typography, headers: { enabled: headers.enabled } });
}

/** The text height of a page: its height less the top and bottom margins. */
export function pageTextHeight(settings: Pick<BookSettings, "page">): number {
  const { height, margins } = settings.page;
  return height - margins.top - margins.bottom;
}

export type PaginationDiagnostics = {
  revision: number;
  pageCount: number;
  spreadCount: number;
  durationMs: number;
  geometryFingerprint: string;
  directiveCount: number;
  conflictCount: number;
};

/** The diagnostics before the first run. */
export function emptyPaginationDiagnostics(): PaginationDiagnostics {
  return { revision: 0, pageCount: 0, spreadCount: 0, durationMs: 0, geometryFingerprint: "", directiveCount: 0, conflictCount: 0 };
}

/** A counter of pagination runs: a run holding revision r is current while the counter is r. */
export class PaginationRevision {
  #value = 0;

  /** The counter now. */
  get current(): number {
    return this.#value;
  }

  /** Increments the counter and returns the new value. */
  next(): number {
    return ++this.#value;
  }

  isCurrent(revision: number): boolean {
    return this.#value === revision;
  }
}
