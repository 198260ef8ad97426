import { describe, expect, it } from "vitest";
import {
  applyChapterOpenings,
  bookGeometryFingerprint,
  defaultBookSettings,
  kSceneBreakHeight,
  lineBreakCandidates,
  numberPages,
  paginateBlocks,
  pairSpreads,
  PaginationRevision,
  type BookPage,
  type ManuscriptBlock,
  type MeasuredBlock,
  type PageFragment,
} from "./index";

const kBody = 25.2;
const kDefaultHeight = 676;

/** A block of `lines` lines of ten characters each, measured as the host would for its type. */
function measured(id: string, lines: number, type: ManuscriptBlock["type"] = "paragraph"): MeasuredBlock {
  const text = type === "sceneBreak" ? "" : "x".repeat(lines * 10);
  const block: ManuscriptBlock = { id, sourceIndex: 0, type, text, runs: [] };
  const lineEnds = text === "" ? [0] : Array.from({ length: lines }, (_, index) => (index + 1) * 10);
  return type === "heading"
    ? { block, lineEnds, lineHeight: 34, spacingAfter: 20 }
    : { block, lineEnds, lineHeight: kBody, spacingAfter: 12 };
}

const paginate = (blocks: MeasuredBlock[], pageHeight = kDefaultHeight) =>
  paginateBlocks(blocks, { pageHeight, sceneBreakHeight: kSceneBreakHeight });

/** Each page as its fragments: "id from-to" for text, "id break" for scene breaks. */
const layout = (pages: BookPage[]) =>
  pages.map((page) =>
    page.fragments.map((fragment: PageFragment) =>
      fragment.type === "text" ? `${fragment.sourceBlockId} ${fragment.from}-${fragment.to}` : fragment.type === "sceneBreak" ? `${fragment.sourceBlockId} break` : "image",
    ),
  );

/** A one-line block "a" that leaves exactly `remaining` pixels of a default page. */
function filler(remaining: number): MeasuredBlock {
  return { ...measured("a", 1), lineHeight: kDefaultHeight - 12 - remaining };
}

/** The room in which exactly `lines` body lines fit after their spacing. */
const roomFor = (lines: number) => 12 + lines * kBody + 1;

describe("lineBreakCandidates", () => {
  it.each([
    ["one two  three", [4, 9, 14]],
    [" lead", [1, 5]],
    ["ends ", [5]],
    ["", [0]],
    ["Quoted\nMore", [7, 11]],
  ])("%j breaks after %j", (text, offsets) => {
    expect(lineBreakCandidates(text)).toEqual(offsets);
  });
});

describe("paginateBlocks", () => {
  it("places 25 of 27 lines on an empty default page and carries 2", () => {
    const pages = paginate([measured("p", 27)]);
    expect(layout(pages)).toEqual([["p 0-250"], ["p 250-270"]]);
    expect(pages[1]!.fragments[0]).toMatchObject({ continuation: true });
    expect(pages.map((page) => [page.id, page.side])).toEqual([["page-1", "right"], ["page-2", "left"]]);
  });

  it.each<[string, number, number, string[][]]>([
    ["three lines meet room for one: all move", 3, 1, [["a 0-10"], ["p 0-30"]]],
    ["three lines meet room for two: all move, no single line left behind", 3, 2, [["a 0-10"], ["p 0-30"]]],
    ["three lines meet room for three: all stay", 3, 3, [["a 0-10", "p 0-30"]]],
    ["five lines meet room for two: two stay, three go", 5, 2, [["a 0-10", "p 0-20"], ["p 20-50"]]],
    ["four lines meet room for three: two stay, the last never alone", 4, 3, [["a 0-10", "p 0-20"], ["p 20-40"]]],
  ])("%s", (_name, lines, room, expected) => {
    expect(layout(paginate([filler(roomFor(room)), measured("p", lines)]))).toEqual(expected);
  });

  it.each<[number, string[][]]>([
    [104, [["a 0-10"], ["h 0-10", "p 0-20"]]],
    // The heading stays; the paragraph's own space after it then sends the paragraph on.
    [105, [["a 0-10", "h 0-10"], ["p 0-20"]]],
    [117, [["a 0-10", "h 0-10", "p 0-20"]]],
  ])("a heading with %d px left keeps its line, its space and two lines of the next block together", (remaining, expected) => {
    // 34 + 20 + 2 × 25.2 = 104.4
    expect(layout(paginate([filler(remaining), measured("h", 1, "heading"), measured("p", 2)]))).toEqual(expected);
  });

  it("measures a last heading's room with its own line height", () => {
    // 34 + 20 + 2 × 34 = 122
    expect(layout(paginate([filler(110), measured("h", 1, "heading")]))).toEqual([["a 0-10"], ["h 0-10"]]);
    expect(layout(paginate([filler(123), measured("h", 1, "heading")]))).toEqual([["a 0-10", "h 0-10"]]);
  });

  it.each<[number, string[][]]>([
    [40, [["a 0-10"], ["b break", "p 0-10"]]],
    [60, [["a 0-10", "b break"], ["p 0-10"]]],
  ])("a scene break with %d px left on a page with text", (remaining, expected) => {
    expect(layout(paginate([filler(remaining), measured("b", 0, "sceneBreak"), measured("p", 1)]))).toEqual(expected);
  });

  it("leaves 8 px after a scene break in 60 px: one more line fits nowhere", () => {
    const pages = paginate([filler(60), measured("b", 0, "sceneBreak"), measured("c", 0, "sceneBreak")]);
    expect(layout(pages)).toEqual([["a 0-10", "b break"], ["c break"]]);
  });

  it("gives an empty book one empty page and one spread without a left page", () => {
    const pages = paginate([]);
    expect(pages).toEqual([{ id: "page-1", pageNumber: 1, side: "right", fragments: [], layout: "text" }]);
    expect(pairSpreads(pages)).toEqual([{ index: 0, leftPage: null, rightPage: pages[0] }]);
  });

  it("places an empty block once, from 0 to 0", () => {
    expect(layout(paginate([measured("e", 0)]))).toEqual([["e 0-0"]]);
  });

  it("ends with every block placed on pages of height 20, one line to a page", () => {
    const pages = paginate([measured("h", 1, "heading"), measured("p", 3), measured("b", 0, "sceneBreak"), measured("q", 2)], 20);
    expect(layout(pages)).toEqual([["h 0-10"], ["p 0-10"], ["p 10-20"], ["p 20-30"], ["b break"], ["q 0-10"], ["q 10-20"]]);
  });
});

/** Pages from a list of fragment ids per page ("ch_2:chapter-start", "sc:block:0"…). */
function pagesOf(...contents: string[][]): BookPage[] {
  return numberPages(
    contents.map((ids) => ({
      id: "",
      pageNumber: 0,
      side: "right" as const,
      layout: "text" as const,
      fragments: ids.map((id): PageFragment => ({ type: "text", sourceBlockId: id, from: 0, to: 1, continuation: false })),
    })),
  );
}

const settingsWith = (chapterStartRule: "recto" | "next-page" | "continuous") => ({
  manuscript: { ...defaultBookSettings().manuscript, chapterStartRule },
});

/** Each page as "layout: first fragment id", or "blank" for an empty page. */
const shape = (pages: BookPage[]) =>
  pages.map((page) => `${page.pageNumber} ${page.side} ${page.layout}${page.fragments[0] ? ` ${page.fragments[0].type === "image" ? "" : page.fragments[0].sourceBlockId}` : ""}`);

describe("applyChapterOpenings", () => {
  const book = () =>
    pagesOf(
      ["c1:chapter-start", "s1:scene-start", "s1:block:0"],
      ["s1:block:1"],
      ["s1:block:2"],
      ["s1:block:3", "c1:chapter-end", "c2:chapter-start", "s2:scene-start", "s2:block:0"],
    );

  it("under recto moves a chapter starting after text on left page 4 to a new right page 5", () => {
    const pages = applyChapterOpenings(book(), settingsWith("recto"), () => undefined);
    expect(shape(pages)).toEqual([
      "1 right chapter-opening c1:chapter-start",
      "2 left text s1:block:1",
      "3 right text s1:block:2",
      "4 left text s1:block:3",
      "5 right chapter-opening c2:chapter-start",
    ]);
    expect(pages[3]!.fragments.map((f) => (f.type === "image" ? "" : f.sourceBlockId))).toEqual(["s1:block:3", "c1:chapter-end"]);
    expect(pages.map((page) => page.dropCapBlockId)).toEqual(["s1:block:0", undefined, undefined, undefined, "s2:block:0"]);
  });

  it("under recto puts a blank page before a chapter that starts at the top of a left page", () => {
    const pages = applyChapterOpenings(pagesOf(["c1:chapter-start", "a"], ["c2:chapter-start", "b"]), settingsWith("recto"), () => undefined);
    expect(shape(pages)).toEqual(["1 right chapter-opening c1:chapter-start", "2 left blank", "3 right chapter-opening c2:chapter-start"]);
    expect(pages[1]).toMatchObject({ blankReason: "recto-chapter-start", fragments: [] });
  });

  it("under next-page starts a chapter on the next page even when it is a left page", () => {
    const pages = applyChapterOpenings(pagesOf(["c1:chapter-start", "a", "c2:chapter-start", "b"]), settingsWith("next-page"), () => undefined);
    expect(shape(pages)).toEqual(["1 right chapter-opening c1:chapter-start", "2 left chapter-opening c2:chapter-start"]);
  });

  it("under continuous keeps chapter starts in the flow", () => {
    const pages = applyChapterOpenings(book(), settingsWith("continuous"), () => undefined);
    expect(pages.every((page) => page.layout === "text")).toBe(true);
    expect(pages).toHaveLength(4);
  });

  it.each(["startOnRecto", "forceNewSpread"])("under continuous a chapter with %s still opens on a right page", (option) => {
    const options = (id: string) => (id === "c2" ? { [option]: true } : undefined);
    const pages = applyChapterOpenings(book(), settingsWith("continuous"), options);
    expect(shape(pages).slice(-1)).toEqual(["5 right chapter-opening c2:chapter-start"]);
    expect(pages[0]!.layout).toBe("text");
  });

  it("opens a second chapter that starts on another chapter's opening page", () => {
    const pages = applyChapterOpenings(pagesOf(["c1:chapter-start", "c1:chapter-end", "c2:chapter-start", "b"]), settingsWith("next-page"), () => undefined);
    expect(shape(pages)).toEqual(["1 right chapter-opening c1:chapter-start", "2 left chapter-opening c2:chapter-start"]);
    expect(pages[0]!).not.toHaveProperty("dropCapBlockId");
  });

  it("gives no drop cap to a chapter that turns it off", () => {
    const pages = applyChapterOpenings(book(), settingsWith("recto"), (id) => (id === "c2" ? { dropCapFirstParagraph: false } : undefined));
    expect(pages.map((page) => page.dropCapBlockId)).toEqual(["s1:block:0", undefined, undefined, undefined, undefined]);
  });

  it("leaves the pages it was given as they were", () => {
    const original = book();
    const copy = structuredClone(original);
    applyChapterOpenings(original, settingsWith("recto"), () => undefined);
    expect(original).toEqual(copy);
  });
});

describe("pairSpreads", () => {
  it.each<[number, Array<[number | null, number]>, boolean]>([
    [0, [], false],
    [1, [[null, 1]], false],
    [6, [[null, 1], [2, 3], [4, 5], [6, 7]], true],
    [7, [[null, 1], [2, 3], [4, 5], [6, 7]], false],
  ])("pairs %d pages", (count, expected, placeholder) => {
    const spreads = pairSpreads(pagesOf(...Array.from({ length: count }, (_, index) => [`b${index}`])));
    expect(spreads.map((spread) => [spread.leftPage?.pageNumber ?? null, spread.rightPage.pageNumber])).toEqual(expected);
    expect(spreads.map((spread) => spread.index)).toEqual(expected.map((_, index) => index));
    expect(spreads.at(-1)?.rightPage.placeholder === true).toBe(placeholder);
    if (placeholder) expect(spreads.at(-1)!.rightPage).toMatchObject({ id: "page-7", side: "right", fragments: [] });
  });
});

describe("the geometry fingerprint and the revision", () => {
  it("changes with the page and typography, not with the theme or header contents", () => {
    const base = defaultBookSettings();
    const fingerprint = bookGeometryFingerprint(base);
    expect(JSON.parse(fingerprint)).toEqual({ page: base.page, manuscript: base.manuscript, typography: base.typography, headers: { enabled: false } });
    expect(bookGeometryFingerprint({ ...base, headers: { ...base.headers, leftPage: "author" } })).toBe(fingerprint);
    expect(bookGeometryFingerprint({ ...base, theme: { ...base.theme, themeId: "dark-ink" } })).toBe(fingerprint);
    expect(bookGeometryFingerprint({ ...base, page: { ...base.page, height: 800 } })).not.toBe(fingerprint);
  });

  it("holds a run current until the next revision is taken", () => {
    const revision = new PaginationRevision();
    expect(revision.current).toBe(0);
    const first = revision.next();
    expect([first, revision.isCurrent(first)]).toEqual([1, true]);
    revision.next();
    expect(revision.isCurrent(first)).toBe(false);
  });
});
