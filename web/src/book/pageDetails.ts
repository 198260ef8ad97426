// What each finished page says besides its text: its chapter and scene, the running
// header for its side, and the details of a chapter opening. Pure.
import type { BookSettings, HeaderContent } from "./bookSettings";
import type { ManuscriptBlock } from "./manuscriptBlocks";
import type { BookPage, ChapterOpening } from "./pagination";

/** A chapter's opening options as the chapter record keeps them. */
export type ChapterOpeningOptions = {
  openingPresetId: string;
  displayNumber: boolean;
  displayTitle: boolean;
  displaySubtitle: boolean;
  epigraph?: string;
  epigraphAttribution?: string;
  illustrationMediaId?: string;
  ornamentId?: string;
};

export type PageDetailsSource = {
  manifest: { metadata: { title: string; author?: string }; manuscript: { chapterOrder: readonly string[] } };
  chapters: ReadonlyMap<string, { title: string; subtitle?: string; bookOptions: ChapterOpeningOptions }>;
  scenes: ReadonlyMap<string, { title: string }>;
  bookSettings: Pick<BookSettings, "headers">;
};

/** Openings whose left page, when it is an empty one, joins the opening. */
const kJoinedLeftPresets = new Set(["chapter-title-right", "chapter-illustration-left", "chapter-full-spread-overlay"]);

function chapterOpeningOf(options: ChapterOpeningOptions, chapter: { title: string; subtitle?: string }, number: number): ChapterOpening {
  const opening: ChapterOpening = { presetId: options.openingPresetId };
  if (options.displayNumber) opening.number = `Chapter ${number}`;
  if (options.displayTitle) opening.title = chapter.title;
  if (options.displaySubtitle && chapter.subtitle !== undefined) opening.subtitle = chapter.subtitle;
  if (options.epigraph !== undefined) opening.epigraph = options.epigraph;
  if (options.epigraphAttribution !== undefined) opening.attribution = options.epigraphAttribution;
  if (options.illustrationMediaId !== undefined) opening.illustrationMediaId = options.illustrationMediaId;
  if (options.ornamentId !== undefined) opening.ornamentId = options.ornamentId;
  return opening;
}

/**
 * The pages with their chapter and scene (those of the first fragment that names a
 * block; loose scenes have no chapter), the running header of their side, the
 * details of each chapter opening, and the empty left page before an opening of a
 * right-page preset joined to it.
 */
export function withPageDetails(pages: readonly BookPage[], blocks: readonly ManuscriptBlock[], source: PageDetailsSource): BookPage[] {
  const blockById = new Map(blocks.map((block) => [block.id, block]));
  const chapterNumber = new Map(source.manifest.manuscript.chapterOrder.map((id, index) => [id, index + 1]));
  const { headers } = source.bookSettings;
  const headerText = (content: HeaderContent, chapterId?: string, sceneId?: string): string => {
    const chapter = chapterId === undefined ? undefined : source.chapters.get(chapterId);
    switch (content) {
      case "book-title":
        return source.manifest.metadata.title;
      case "author":
        return source.manifest.metadata.author ?? "";
      case "chapter-title":
        return chapter?.title ?? "";
      case "chapter-number":
        return chapter === undefined || !chapterNumber.has(chapterId!) ? "" : `Chapter ${chapterNumber.get(chapterId!)}`;
      case "scene-title":
        return (sceneId === undefined ? undefined : source.scenes.get(sceneId)?.title) ?? "";
      case "none":
        return "";
    }
  };
  const detailed = pages.map((page): BookPage => {
    const named = page.fragments.find((fragment) => fragment.type !== "image" && blockById.has(fragment.sourceBlockId));
    const block = named === undefined || named.type === "image" ? undefined : blockById.get(named.sourceBlockId);
    const chapterId = block?.chapterId === "loose" ? undefined : block?.chapterId;
    const sceneId = block?.sceneId;
    const next: BookPage = { ...page };
    delete next.chapterId;
    delete next.sceneId;
    if (chapterId !== undefined) next.chapterId = chapterId;
    if (sceneId !== undefined) next.sceneId = sceneId;
    next.runningHeader = headerText(page.side === "left" ? headers.leftPage : headers.rightPage, chapterId, sceneId);
    const chapter = chapterId === undefined ? undefined : source.chapters.get(chapterId);
    if (page.layout === "chapter-opening" && chapter !== undefined) {
      next.chapterOpening = chapterOpeningOf(chapter.bookOptions, chapter, chapterNumber.get(chapterId!) ?? 0);
    }
    return next;
  });
  for (let index = 1; index < detailed.length; index++) {
    const page = detailed[index]!;
    const before = detailed[index - 1]!;
    const preset = page.chapterOpening?.presetId;
    if (preset === undefined || !kJoinedLeftPresets.has(preset) || page.side !== "right") continue;
    if (before.side !== "left" || before.fragments.length > 0) continue;
    detailed[index - 1] = { ...before, layout: "chapter-opening", chapterId: page.chapterId!, chapterOpening: page.chapterOpening! };
  }
  return detailed;
}
