// The export settings kept in local storage, their bounds, the five formats and the
// nine presets. Pure: plain data in, plain data out.
import { z } from "zod";

const Scope = z
  .object({
    type: z.enum(["full-manuscript", "chapter", "scene", "selected-chapters"]),
    chapterIds: z.array(z.string()).optional(),
    sceneId: z.string().optional(),
  })
  .superRefine((scope, context) => {
    const needsChapters = scope.type === "chapter" || scope.type === "selected-chapters";
    if (needsChapters && (scope.chapterIds === undefined || scope.chapterIds.length === 0)) {
      context.addIssue({ code: "custom", path: ["chapterIds"], message: "Choose at least one chapter" });
    }
    if (scope.type === "scene" && (scope.sceneId === undefined || scope.sceneId === "")) {
      context.addIssue({ code: "custom", path: ["sceneId"], message: "Choose a scene" });
    }
  });

const Content = z.object({
  includeTitlePage: z.boolean(),
  includeSubtitle: z.boolean(),
  includeAuthor: z.boolean(),
  includeTableOfContents: z.boolean(),
  includeSceneTitles: z.boolean(),
  includeLooseScenes: z.boolean(),
  includeImages: z.boolean(),
  includeCaptions: z.boolean(),
  includeNotes: z.boolean(),
  includeWorldbuildingAppendix: z.boolean(),
});

const Markdown = z.object({
  mode: z.enum(["single-file", "chapter-files"]),
  copyImages: z.boolean(),
  frontMatter: z.boolean(),
  chapterHeadingLevel: z.union([z.literal(1), z.literal(2)]),
  sceneHeadingLevel: z.union([z.literal(2), z.literal(3)]),
  sceneBreak: z.enum(["***", "---", "#"]),
});

const Docx = z.object({
  preset: z.enum(["standard-manuscript", "reader-copy", "illustrated-draft", "custom"]),
  pageSize: z.enum(["letter", "a4"]),
  bodyFont: z.string().min(1),
  bodySize: z.number().min(8).max(24),
  lineSpacing: z.number().min(1).max(3),
  marginsInches: z.number().min(0.25).max(2),
  marginalia: z.enum(["exclude", "endnotes", "inline"]),
  runningHeader: z.boolean(),
  pageNumbers: z.boolean(),
});

const ManuscriptPdf = z.object({
  pageSize: z.enum(["letter", "a4"]),
  bodyFont: z.enum(["Times-Roman", "Helvetica", "Courier"]),
  bodySize: z.number().min(8).max(24),
  lineHeight: z.number().min(10).max(40),
  margin: z.number().min(24).max(144),
  chapterPageBreaks: z.boolean(),
  runningHeaders: z.boolean(),
  pageNumbers: z.boolean(),
  paper: z.enum(["white", "ivory"]),
  includeMarginalia: z.boolean(),
});

const OpenBookPdf = z.object({
  preset: z.enum(["digital", "home-print", "high-quality"]),
  bleedMm: z.number().min(0).max(20),
  cropMarks: z.boolean(),
  imageQuality: z.enum(["draft", "standard", "high"]),
  colourMode: z.enum(["screen", "home-print", "print-draft"]),
  includeBookmarks: z.boolean(),
  gutterCompensation: z.number().min(-50).max(50),
});

const Archive = z.object({
  includeThumbnails: z.boolean(),
  includeSnapshots: z.boolean(),
  includeSession: z.boolean(),
});

export const exportSettingsSchema = z.object({
  schemaVersion: z.literal(1),
  scope: Scope,
  content: Content,
  markdown: Markdown,
  docx: Docx,
  manuscriptPdf: ManuscriptPdf,
  openBookPdf: OpenBookPdf,
  archive: Archive,
});
export type ExportSettings = z.infer<typeof exportSettingsSchema>;

/** The settings of a first export; a fresh object on every call. */
export function defaultExportSettings(): ExportSettings {
  return {
    schemaVersion: 1,
    scope: { type: "full-manuscript" },
    content: {
      includeTitlePage: true,
      includeSubtitle: true,
      includeAuthor: true,
      includeTableOfContents: false,
      includeSceneTitles: true,
      includeLooseScenes: false,
      includeImages: true,
      includeCaptions: true,
      includeNotes: false,
      includeWorldbuildingAppendix: false,
    },
    markdown: {
      mode: "single-file",
      copyImages: true,
      frontMatter: false,
      chapterHeadingLevel: 1,
      sceneHeadingLevel: 2,
      sceneBreak: "***",
    },
    docx: {
      preset: "standard-manuscript",
      pageSize: "letter",
      bodyFont: "Times New Roman",
      bodySize: 12,
      lineSpacing: 2,
      marginsInches: 1,
      marginalia: "exclude",
      runningHeader: true,
      pageNumbers: true,
    },
    manuscriptPdf: {
      pageSize: "letter",
      bodyFont: "Times-Roman",
      bodySize: 12,
      lineHeight: 24,
      margin: 72,
      chapterPageBreaks: true,
      runningHeaders: true,
      pageNumbers: true,
      paper: "white",
      includeMarginalia: false,
    },
    openBookPdf: {
      preset: "digital",
      bleedMm: 0,
      cropMarks: false,
      imageQuality: "standard",
      colourMode: "screen",
      includeBookmarks: true,
      gutterCompensation: 0,
    },
    archive: { includeThumbnails: true, includeSnapshots: false, includeSession: false },
  };
}

const isPlainObject = (value: unknown): value is Record<string, unknown> =>
  typeof value === "object" && value !== null && !Array.isArray(value);

/**
 * Stored settings laid over the defaults group by group: a stored group keeps the
 * defaults of the keys it lacks, and its values are kept as stored, so that the
 * checks report a wrong one instead of it being dropped. A group stored as something
 * other than an object, or a whole record that is not one, gives the defaults there,
 * since the screen could not show it. The result is not validated.
 */
export function mergeStoredSettings(stored: unknown): ExportSettings {
  const defaults = defaultExportSettings() as unknown as Record<string, unknown>;
  if (!isPlainObject(stored)) return defaults as unknown as ExportSettings;
  const merged: Record<string, unknown> = { ...defaults };
  for (const [key, value] of Object.entries(stored)) {
    const fallback = defaults[key];
    if (!isPlainObject(fallback)) merged[key] = value;
    else if (isPlainObject(value)) merged[key] = { ...fallback, ...value };
  }
  return merged as unknown as ExportSettings;
}

export const exportFormats = [
  { id: "markdown", label: "Markdown", note: "Portable, readable source files" },
  { id: "docx", label: "Word manuscript", note: "Editable submission or reader copy" },
  { id: "manuscript-pdf", label: "Clean PDF", note: "Simple manuscript pages" },
  { id: "open-book-pdf", label: "Open Book PDF", note: "One PDF page for every designed book page" },
  { id: "project-archive", label: "Project backup", note: "A portable .vellumwick archive" },
] as const;
export type ExportFormat = (typeof exportFormats)[number]["id"];

/** The label of a format as the screen shows it. */
export function exportFormatLabel(format: ExportFormat): string {
  return exportFormats.find((entry) => entry.id === format)?.label ?? format;
}

export type ExportPreset = { id: string; name: string; format: ExportFormat; settings: ExportSettings };

function preset(id: string, name: string, format: ExportFormat, change: (settings: ExportSettings) => void): ExportPreset {
  const settings = defaultExportSettings();
  change(settings);
  return { id, name, format, settings };
}

const kUnchanged = () => {};

export const exportPresets: readonly ExportPreset[] = [
  preset("standard-manuscript-docx", "Standard Manuscript DOCX", "docx", kUnchanged),
  preset("reader-copy-docx", "Reader Copy DOCX", "docx", (s) => {
    s.docx.preset = "reader-copy";
    s.docx.bodyFont = "Georgia";
    s.docx.lineSpacing = 1.35;
  }),
  preset("illustrated-draft-docx", "Illustrated Draft DOCX", "docx", (s) => {
    s.docx.preset = "illustrated-draft";
    s.docx.lineSpacing = 1.5;
    s.docx.marginalia = "endnotes";
  }),
  preset("clean-manuscript-pdf", "Clean Manuscript PDF", "manuscript-pdf", kUnchanged),
  preset("open-book-digital", "Open Book digital PDF", "open-book-pdf", (s) => {
    s.openBookPdf.preset = "digital";
    s.openBookPdf.imageQuality = "standard";
  }),
  preset("open-book-home-print", "Open Book home print PDF", "open-book-pdf", (s) => {
    s.openBookPdf.preset = "home-print";
    s.openBookPdf.imageQuality = "standard";
  }),
  preset("open-book-high-quality", "Open Book high quality PDF", "open-book-pdf", (s) => {
    s.openBookPdf.preset = "high-quality";
    s.openBookPdf.imageQuality = "high";
  }),
  preset("markdown-archive", "Markdown Archive", "markdown", kUnchanged),
  preset("portable-project-backup", "Portable Project Backup", "project-archive", kUnchanged),
];

/** The issue messages of settings that fail validation, or an empty list. */
export function exportSettingsIssues(settings: unknown): string[] {
  const result = exportSettingsSchema.safeParse(settings);
  return result.success ? [] : result.error.issues.map((issue) => issue.message);
}
