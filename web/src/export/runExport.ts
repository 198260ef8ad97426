// The export pipeline: checks, the writer of the chosen format, and every byte out
// through the guarded export write, with stages, percentages and cancellation.
import type { ProjectGraph } from "../project";
import { buildExportDocument } from "./exportDocument";
import { isValidExportFilename } from "./exportFilename";
import type { ExportDiagnostics, ExportWarning } from "./exportRecords";
import { exportFormatLabel, type ExportFormat, type ExportSettings } from "./exportSettings";
import { renderDocx } from "./docxWriter";
import { renderManuscriptPdf } from "./manuscriptPdfWriter";
import { lastPathSegment, renderManuscriptMarkdown } from "./markdownWriter";
import type { ReadProjectBinary } from "./projectBinary";
import { mediaAssets } from "./projectSources";
import { validateExport } from "./validateExport";

export type ExportProgress = { stage: string; current?: number; total?: number; percentage: number };

/** What the pipeline needs of the world outside: the guarded write and the project reads. */
export type ExportIo = {
  writeExportBinary(path: string, bytes: Uint8Array): Promise<number>;
  joinExportPath(folder: string, name: string): string;
  readProjectBinary: ReadProjectBinary;
};

export type ExportRequest = {
  graph: ProjectGraph;
  format: ExportFormat;
  settings: ExportSettings;
  /** The folder chosen for the export. */
  destination: string;
  filename: string;
  /** The designed pages of the last pagination, in page order. */
  pages: readonly unknown[];
  /** The manuscript blocks of the last pagination. */
  blocks: readonly unknown[];
  signal: AbortSignal;
  onProgress(progress: ExportProgress): void;
};

export type ExportResult = { outputPaths: string[]; warnings: ExportWarning[]; diagnostics: ExportDiagnostics };

/** The failure of a run that noticed its cancellation. */
export class ExportCancelled extends Error {
  constructor() {
    super("Export cancelled");
    this.name = "ExportCancelled";
  }
}

const checkCancelled = (signal: AbortSignal) => {
  if (signal.aborted) throw new ExportCancelled();
};

/**
 * Runs one export to the end. Rejects with an Error whose message the screen shows:
 * the destination and file name texts, the check errors joined by "; ", the writers'
 * and the write's failure texts, "Export validation failed: output is empty", or an
 * ExportCancelled. Files already written by an interrupted run stay.
 */
export async function runExport(request: ExportRequest, io: ExportIo): Promise<ExportResult> {
  const { graph, format, settings, destination, filename, pages, signal, onProgress } = request;
  const exportId = crypto.randomUUID();
  const startedAt = new Date().toISOString();
  if (destination.trim() === "") throw new Error("Choose an export destination folder");
  if (!isValidExportFilename(filename)) throw new Error("Choose a valid export filename without reserved characters");

  onProgress({ stage: "Preparing manuscript", percentage: 5 });
  checkCancelled(signal);
  const document = buildExportDocument(graph, settings);
  const warnings = validateExport(graph, document, settings, format, pages);
  const errors = warnings.filter((warning) => warning.severity === "error");
  if (errors.length > 0) throw new Error(errors.map((error) => error.message).join("; "));

  onProgress({ stage: "Resolving images", percentage: 20 });
  checkCancelled(signal);

  const outputPaths: string[] = [];
  let outputSize = 0;
  const write = async (path: string, bytes: Uint8Array) => {
    outputSize += await io.writeExportBinary(path, bytes);
    outputPaths.push(path);
  };
  let renderer: string;
  let pageCount: number | undefined;
  switch (format) {
    case "markdown": {
      renderer = "Markdown semantic renderer";
      const files = renderManuscriptMarkdown(document, graph, settings);
      const single = settings.markdown.mode === "single-file";
      const encoder = new TextEncoder();
      for (const [index, file] of files.entries()) {
        checkCancelled(signal);
        await write(io.joinExportPath(destination, single ? filename : file.filename), encoder.encode(file.content));
        const written = index + 1;
        onProgress({
          stage: "Generating Markdown",
          current: written,
          total: files.length,
          percentage: 25 + Math.round((45 * written) / files.length),
        });
      }
      if (settings.content.includeImages && settings.markdown.copyImages) {
        const assets = mediaAssets(graph);
        const folder = io.joinExportPath(destination, "media");
        for (const id of document.imageIds) {
          const asset = assets.get(id);
          if (asset === undefined) continue;
          try {
            const bytes = await io.readProjectBinary(graph.root, asset.relativePath);
            await write(io.joinExportPath(folder, lastPathSegment(asset.relativePath)), bytes);
          } catch {
            warnings.push({ severity: "warning", code: "image-copy-failed", message: `Could not copy ${asset.originalFilename}` });
          }
        }
      }
      break;
    }
    case "docx": {
      renderer = "docx OOXML renderer";
      onProgress({ stage: "Generating DOCX", percentage: 55 });
      // A long manuscript takes seconds: the bar moves on from 55 % chapter by chapter.
      const bytes = await renderDocx(document, graph, settings, io.readProjectBinary, (current, total) =>
        onProgress({ stage: "Generating DOCX", current, total, percentage: 55 + Math.round((35 * current) / total) }),
      );
      await write(io.joinExportPath(destination, filename), bytes);
      break;
    }
    case "manuscript-pdf": {
      renderer = "pdf-lib clean manuscript renderer";
      onProgress({ stage: "Rendering pages", percentage: 50 });
      const pdf = await renderManuscriptPdf(document, graph, settings, io.readProjectBinary);
      pageCount = pdf.pageCount;
      await write(io.joinExportPath(destination, filename), pdf.bytes);
      break;
    }
    default:
      throw new Error(`${exportFormatLabel(format)} export is not available yet in this build`);
  }

  checkCancelled(signal);
  onProgress({ stage: "Validating output", percentage: 92 });
  if (outputPaths.length === 0 || outputSize <= 0) throw new Error("Export validation failed: output is empty");

  const diagnostics: ExportDiagnostics = {
    exportId,
    format,
    scope: settings.scope.type,
    startedAt,
    finishedAt: new Date().toISOString(),
    renderer,
    ...(pageCount === undefined ? {} : { pageCount }),
    wordCount: document.wordCount,
    imageCount: document.imageIds.length,
    warnings: warnings.length,
    outputSize,
    outputPath: outputPaths[0]!,
  };
  onProgress({ stage: "Complete", percentage: 100 });
  return { outputPaths, warnings, diagnostics };
}
