import { describe, expect, it } from "vitest";
import { defaultBookSettings, numberPages, withPageDetails, type BookPage, type HeaderContent, type ManuscriptBlock, type PageDetailsSource } from "./index";

const block = (id: string, chapterId: string, sceneId?: string): ManuscriptBlock => ({
  id, sourceIndex: 0, type: "paragraph", text: "x", runs: [], chapterId, ...(sceneId ? { sceneId } : {}),
});
const blocks = [block("ch_2:chapter-start", "ch_2"), block("sc_2:block:0", "ch_2", "sc_2"), block("sc_l:block:0", "loose", "sc_l")];

const options = { openingPresetId: "chapter-title-right", displayNumber: true, displayTitle: true, displaySubtitle: false, epigraph: "Ever on", ornamentId: "wick" };

function source(leftPage: HeaderContent, rightPage: HeaderContent, author?: string): PageDetailsSource {
  const settings = defaultBookSettings();
  return {
    manifest: { metadata: { title: "The Book", ...(author ? { author } : {}) }, manuscript: { chapterOrder: ["ch_1", "ch_2"] } },
    chapters: new Map([["ch_2", { title: "Two", subtitle: "Sub", bookOptions: options }]]),
    scenes: new Map([["sc_2", { title: "Dusk" }]]),
    bookSettings: { headers: { ...settings.headers, leftPage, rightPage } },
  };
}

function page(layout: BookPage["layout"], ...ids: string[]): BookPage {
  return { id: "", pageNumber: 0, side: "right", layout, fragments: ids.map((id) => ({ type: "text", sourceBlockId: id, from: 0, to: 1, continuation: false })) };
}

describe("withPageDetails", () => {
  it.each<[HeaderContent, string | undefined, string]>([
    ["book-title", undefined, "The Book"],
    ["author", "Ann", "Ann"],
    ["author", undefined, ""],
    ["chapter-title", undefined, "Two"],
    ["chapter-number", undefined, "Chapter 2"],
    ["scene-title", undefined, "Dusk"],
    ["none", undefined, ""],
  ])("a right page's %s header (author %s) reads %j", (content, author, text) => {
    const [detailed] = withPageDetails(numberPages([page("text", "sc_2:block:0")]), blocks, source("none", content, author));
    expect(detailed).toMatchObject({ runningHeader: text, chapterId: "ch_2", sceneId: "sc_2" });
  });

  it("gives a loose scene's page no chapter, and a left page the left header", () => {
    const pages = numberPages([page("text"), page("text", "sc_l:block:0")]);
    const [, left] = withPageDetails(pages, blocks, source("chapter-title", "book-title"));
    expect(left).toMatchObject({ side: "left", runningHeader: "", sceneId: "sc_l" });
    expect(left).not.toHaveProperty("chapterId");
  });

  it("fills a chapter opening and joins the empty left page before a right-page preset", () => {
    const pages = numberPages([page("text"), page("blank"), page("chapter-opening", "ch_2:chapter-start", "sc_2:block:0")]);
    const detailed = withPageDetails(pages, blocks, source("none", "none"));
    const opening = { presetId: "chapter-title-right", number: "Chapter 2", title: "Two", epigraph: "Ever on", ornamentId: "wick" };
    expect(detailed[2]!.chapterOpening).toEqual(opening);
    expect(detailed[1]).toMatchObject({ layout: "chapter-opening", chapterId: "ch_2", chapterOpening: opening });
    expect(detailed[0]!.layout).toBe("text");
  });
});
