// The checks made before an export, in their fixed order, after the document's own
// warnings. An error among them stops the export. Pure.
import type { ProjectGraph } from "../project";
import type { ExportDocument, ExportWarning } from "./exportRecords";
import { exportSettingsIssues, type ExportFormat, type ExportSettings } from "./exportSettings";
import { bookPageFacts, layoutDirectives, mediaAssets, worldSummaries } from "./projectSources";

/** Pixels per inch of an image `pixelWidth` wide printed `widthPt` points wide; undefined without a pixel width. */
export function effectivePpi(pixelWidth: number | undefined, widthPt: number): number | undefined {
  if (pixelWidth === undefined) return undefined;
  return pixelWidth / (widthPt / 72);
}

const kPpiThresholds = { high: 300, standard: 150, draft: 96 } as const;
const kPlainPrintedWidth = 468;
const kEmbeddableFont = /times|georgia|garamond|serif/i;

/**
 * Every warning of an export of `document` as `format`: the document's own, then the
 * settings, the Open Book's page model, font and colour, layout degradation, image
 * resolution, and layouts that name missing images or records. `pages` are the
 * designed pages of the last pagination (only their number is read).
 */
export function validateExport(
  graph: ProjectGraph,
  document: ExportDocument,
  settings: ExportSettings,
  format: ExportFormat,
  pages: readonly unknown[],
): ExportWarning[] {
  const warnings: ExportWarning[] = [...document.warnings];
  const issues = exportSettingsIssues(settings);
  if (issues.length > 0) warnings.push({ severity: "error", code: "invalid-settings", message: issues.join("; ") });

  const openBook = format === "open-book-pdf";
  const book = bookPageFacts(graph);
  if (openBook && pages.length === 0) {
    warnings.push({ severity: "error", code: "missing-page-model", message: "Open Book pagination is not ready" });
  }
  if (openBook && !kEmbeddableFont.test(book.bodyFont)) {
    warnings.push({
      severity: "warning",
      code: "font-fallback",
      message: `${book.bodyFont} cannot be embedded by the current PDF renderer; a bundled Times fallback will be used`,
    });
  }
  if (openBook) {
    warnings.push({
      severity: "information",
      code: "rgb-output",
      message: "Open Book PDF uses RGB colour. Professional CMYK profiles are not available in Stage 5.",
    });
  }

  const directives = layoutDirectives(graph);
  const textFormat = format === "markdown" || format === "docx" || format === "manuscript-pdf";
  if (textFormat && directives.length > 0) {
    warnings.push({
      severity: "information",
      code: "layout-degradation",
      message: "Visual page and spread layouts will be represented as editable text, images, and captions where possible.",
    });
  }

  const assets = mediaAssets(graph);
  const threshold = kPpiThresholds[settings.openBookPdf?.imageQuality] ?? kPpiThresholds.standard;
  for (const id of document.imageIds) {
    const asset = assets.get(id);
    if (asset === undefined) continue;
    const onSpread = directives.some((directive) => directive.scope === "spread" && directive.mediaIds.includes(id));
    const printed = openBook ? book.pageWidth * (onSpread ? 2 : 1) : kPlainPrintedWidth;
    const ppi = effectivePpi(asset.width, printed);
    if (ppi !== undefined && ppi < threshold) {
      warnings.push({
        severity: "warning",
        code: "low-resolution",
        message: `${asset.title ?? asset.originalFilename} is approximately ${Math.round(ppi)} PPI at the selected size`,
        context: id,
      });
    }
  }

  for (const directive of directives) {
    for (const mediaId of directive.mediaIds) {
      if (assets.has(mediaId)) continue;
      warnings.push({
        severity: "warning",
        code: "missing-layout-media",
        message: `Layout ${directive.id} references missing media ${mediaId}`,
      });
    }
  }
  const summaries = worldSummaries(graph);
  for (const directive of directives) {
    const recordId = directive.content.loreEntityId ?? directive.content.magicEntityId;
    if (directive.presetId !== "lore-spread" || recordId === undefined || summaries.has(recordId)) continue;
    warnings.push({
      severity: "warning",
      code: "missing-layout-record",
      message: `Lore layout ${directive.id} references missing record ${recordId}`,
    });
  }
  return warnings;
}
