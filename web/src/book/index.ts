// The book folder's public door.
export {
  BookSettings,
  BookThemeSettings,
  HandwritingFont,
  PaperTexture,
  defaultBookSettings,
  defaultBookTheme,
  defaultPaperTexture,
  kBookSettingsPath,
  pageSizePresets,
} from "./bookSettings";
export type { HeaderContent, PageSizePreset } from "./bookSettings";
export { applyPaperTheme, findPaperTheme, paperThemes } from "./paperThemes";
export type { PaperTheme } from "./paperThemes";
export { Marginalia, MarginaliaNote, defaultMarginalia, kMarginaliaPath } from "./marginalia";
export {
  emptyLayoutOverrides,
  kLayoutOverridesPath,
  LayoutDirective,
  LayoutOverrides,
  legacyPresetMap,
  MapLabel,
  migrateLayoutOverrides,
  migrateLegacyPlacement,
  RepairRecord,
} from "./layouts";
export type { PlacementMigration } from "./layouts";
export { bookMediaUsages, layoutMediaUsages, withoutBookImage, worldRecordBookUsages } from "./bookUsages";
export type { BookImageRecords, BookMediaUsage, BookUsageGraph, WorldRecordBookUsage } from "./bookUsages";
export { buildBookBlocks, collectTextRuns, sceneToBlocks } from "./manuscriptBlocks";
export type { BlockSourceNode, BookBlockSource, BookFoundDocument, ManuscriptBlock, ManuscriptBlockType, TextRun } from "./manuscriptBlocks";
export {
  applyChapterOpenings,
  bookGeometryFingerprint,
  emptyPaginationDiagnostics,
  kSceneBreakHeight,
  lineBreakCandidates,
  numberPages,
  pageTextHeight,
  paginateBlocks,
  pairSpreads,
  PaginationRevision,
} from "./pagination";
export type {
  BookPage,
  BookSpread,
  ChapterOpening,
  MeasuredBlock,
  OpeningOptions,
  PageFragment,
  PaginationDiagnostics,
} from "./pagination";
export { withPageDetails } from "./pageDetails";
export type { ChapterOpeningOptions, PageDetailsSource } from "./pageDetails";
