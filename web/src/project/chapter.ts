// One chapter record, with how the chapter opens in the book.
import { z } from "zod";
import { IsoTimestamp, UniqueIdList } from "../records";

export const ChapterBookOptions = z.object({
  startOnRecto: z.boolean(),
  displayNumber: z.boolean(),
  displayTitle: z.boolean(),
  forceNewSpread: z.boolean(),
  displaySubtitle: z.boolean(),
  openingPresetId: z.string(),
  epigraph: z.string().optional(),
  epigraphAttribution: z.string().optional(),
  illustrationMediaId: z.string().optional(),
  ornamentId: z.string().optional(),
  dropCapFirstParagraph: z.boolean(),
});
export type ChapterBookOptions = z.infer<typeof ChapterBookOptions>;

/** The book options of a new chapter. */
export function newChapterBookOptions(): ChapterBookOptions {
  return {
    startOnRecto: true,
    displayNumber: true,
    displayTitle: true,
    forceNewSpread: false,
    displaySubtitle: true,
    openingPresetId: "chapter-title-right",
    dropCapFirstParagraph: true,
  };
}

export const Chapter = z.object({
  schemaVersion: z.literal(5),
  id: z.string().min(1),
  title: z.string().min(1),
  subtitle: z.string().optional(),
  sceneOrder: UniqueIdList,
  synopsis: z.string().optional(),
  notes: z.string().optional(),
  bookOptions: ChapterBookOptions,
  createdAt: IsoTimestamp,
  updatedAt: IsoTimestamp,
});
export type Chapter = z.infer<typeof Chapter>;

/** A new chapter record holding `sceneOrder`, made at `at`. */
export function newChapter(id: string, title: string, sceneOrder: string[], at: string): Chapter {
  return { schemaVersion: 5, id, title, sceneOrder, bookOptions: newChapterBookOptions(), createdAt: at, updatedAt: at };
}

/** The project-relative path of a chapter's file: its id unchanged. */
export function chapterPath(id: string): string {
  return `manuscript/chapters/chapter-${id}.json`;
}
