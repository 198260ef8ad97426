// The shapes every text format is written from, and what an export reports.
import type { ExportFormat } from "./exportSettings";

export type ExportWarning = {
  severity: "error" | "warning" | "information";
  code: string;
  message: string;
  /** An image id, for warnings about one image. */
  context?: string;
};

export type TextRun = { text: string; styles: ("bold" | "italic")[] };

export type ExportBlock =
  | { type: "paragraph" | "blockquote"; id: string; text: string; runs: TextRun[] }
  | { type: "heading"; id: string; text: string; runs: TextRun[]; level: number }
  | { type: "scene-break" | "page-break"; id: string }
  | { type: "list"; id: string; ordered: boolean; items: { runs: TextRun[]; text: string }[] }
  | { type: "image"; id: string; mediaId: string; title?: string; caption?: string; altText?: string }
  | { type: "lore"; id: string; title: string; summary?: string };

export type ExportedScene = { id: string; title: string; chapterId?: string; blocks: ExportBlock[] };

export type ExportedChapter = { id: string; title: string; subtitle?: string; scenes: ExportedScene[] };

export type AppendixEntry = { type: string; title: string; summary?: string };

export type ExportDocument = {
  metadata: { title: string; subtitle?: string; author?: string; language: string };
  chapters: ExportedChapter[];
  looseScenes: ExportedScene[];
  appendix: AppendixEntry[];
  warnings: ExportWarning[];
  wordCount: number;
  imageIds: string[];
};

export type ExportDiagnostics = {
  exportId: string;
  format: ExportFormat;
  scope: string;
  startedAt: string;
  finishedAt: string;
  renderer: string;
  pageCount?: number;
  wordCount: number;
  imageCount: number;
  warnings: number;
  outputSize: number;
  outputPath: string;
};

export type ExportHistoryEntry = {
  id: string;
  projectId: string;
  format: ExportFormat;
  destinationPath: string;
  exportedAt: string;
  scopeSummary: string;
  warnings: number;
};

export const kExportSettingsKey = "vellumwick-export-settings-v1";
export const kExportHistoryKey = "vellumwick-export-history";
export const kExportHistoryLimit = 20;
