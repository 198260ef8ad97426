// One chapter record, with how the chapter opens in the book.
import { z } from "zod";
import { hasOnlyKeys, isObject } from "../document";
import { IsoTimestamp, isUniqueIdList, UniqueIdList } from "../records";
import { isNonEmptyString, isOptionalString, isTimestamp } from "./plainValues";
import { validated } from "./validation";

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

const kChapterKeys = new Set(Object.keys(Chapter.shape));
const kBookOptionKeys = new Set(Object.keys(ChapterBookOptions.shape));
const kBookOptionFlags = ["startOnRecto", "displayNumber", "displayTitle", "forceNewSpread", "displaySubtitle", "dropCapFirstParagraph"] as const;
const kBookOptionTexts = ["epigraph", "epigraphAttribution", "illustrationMediaId", "ornamentId"] as const;

/** Whether `value` is a chapter record that `Chapter` reads back as it stands (see readScene). */
function isPlainChapter(value: unknown): value is Chapter {
  if (!isObject(value) || !hasOnlyKeys(value, kChapterKeys)) return false;
  const options = value.bookOptions;
  return (
    value.schemaVersion === 5 &&
    isNonEmptyString(value.id) &&
    isNonEmptyString(value.title) &&
    isOptionalString(value.subtitle) &&
    isUniqueIdList(value.sceneOrder) &&
    isOptionalString(value.synopsis) &&
    isOptionalString(value.notes) &&
    isObject(options) &&
    hasOnlyKeys(options, kBookOptionKeys) &&
    kBookOptionFlags.every((key) => typeof options[key] === "boolean") &&
    typeof options.openingPresetId === "string" &&
    kBookOptionTexts.every((key) => isOptionalString(options[key])) &&
    isTimestamp(value.createdAt) &&
    isTimestamp(value.updatedAt)
  );
}

/**
 * `json` read as a chapter record, exactly as `validated(Chapter, json)` reads it: a
 * record already in the schema's form is taken as it is, anything else goes through
 * the schema, whose error is thrown.
 */
export function readChapter(json: unknown): Chapter {
  return isPlainChapter(json) ? json : validated(Chapter, json);
}

/** A new chapter record holding `sceneOrder`, made at `at`. */
export function newChapter(id: string, title: string, sceneOrder: string[], at: string): Chapter {
  return { schemaVersion: 5, id, title, sceneOrder, bookOptions: newChapterBookOptions(), createdAt: at, updatedAt: at };
}

/** The project-relative path of a chapter's file: its id unchanged. */
export function chapterPath(id: string): string {
  return `manuscript/chapters/chapter-${id}.json`;
}
