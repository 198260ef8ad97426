// The export screen's store: the chosen format, the settings and history kept in
// local storage, and the state of the run under way.
import { create } from "zustand";
import type { ExportDiagnostics, ExportHistoryEntry, ExportWarning } from "./exportRecords";
import { kExportHistoryKey, kExportHistoryLimit, kExportSettingsKey } from "./exportRecords";
import { mergeStoredSettings, type ExportFormat, type ExportSettings } from "./exportSettings";
import type { ExportProgress, ExportResult } from "./runExport";

export type ExportStatus = "idle" | "exporting" | "cancelling" | "complete" | "failed";

export const kCancelledText = "Export cancelled. No completed export was reported.";

type Storage = Pick<globalThis.Storage, "getItem" | "setItem">;

export type ExportStoreState = {
  format: ExportFormat;
  settings: ExportSettings;
  status: ExportStatus;
  progress?: ExportProgress;
  warnings: ExportWarning[];
  error?: string;
  outputPath?: string;
  diagnostics?: ExportDiagnostics;
  history: ExportHistoryEntry[];
  setFormat(format: ExportFormat): void;
  setSettings(settings: ExportSettings): void;
  begin(): void;
  setProgress(progress: ExportProgress): void;
  complete(projectId: string, result: ExportResult): void;
  /** A cancelled run fails with the cancellation text, whatever `message` says. */
  fail(message: string, cancelled?: boolean): void;
  cancelling(): void;
  reset(): void;
};

function readJson(storage: Storage, key: string): unknown {
  try {
    const text = storage.getItem(key);
    return text === null ? undefined : JSON.parse(text);
  } catch {
    return undefined;
  }
}

/** The stored settings over the defaults, group by group; the defaults when missing or not JSON. */
export function loadExportSettings(storage: Storage): ExportSettings {
  return mergeStoredSettings(readJson(storage, kExportSettingsKey));
}

/** The stored history, newest first, cut to 20; empty when unreadable. */
export function loadExportHistory(storage: Storage): ExportHistoryEntry[] {
  const stored = readJson(storage, kExportHistoryKey);
  return Array.isArray(stored) ? (stored.slice(0, kExportHistoryLimit) as ExportHistoryEntry[]) : [];
}

function store(storage: Storage, key: string, value: unknown) {
  try {
    storage.setItem(key, JSON.stringify(value));
  } catch {
    // Storage full or refused: the value stays in memory for this run of the application.
  }
}

/** A fresh export store over `storage` (the page's local storage by default). */
export function createExportStore(storage: Storage = localStorage) {
  return create<ExportStoreState>()((set, get) => ({
    format: "markdown",
    settings: loadExportSettings(storage),
    status: "idle",
    warnings: [],
    history: loadExportHistory(storage),
    setFormat: (format) => set({ format, status: "idle", warnings: [], error: undefined, outputPath: undefined }),
    setSettings: (settings) => {
      store(storage, kExportSettingsKey, settings);
      set({ settings, status: "idle" });
    },
    begin: () =>
      set({
        status: "exporting",
        progress: { stage: "Preparing manuscript", percentage: 0 },
        warnings: [],
        error: undefined,
        outputPath: undefined,
        diagnostics: undefined,
      }),
    setProgress: (progress) => set({ progress }),
    complete: (projectId, result) => {
      const { diagnostics } = result;
      const entry: ExportHistoryEntry = {
        id: diagnostics.exportId,
        projectId,
        format: get().format,
        destinationPath: diagnostics.outputPath,
        exportedAt: diagnostics.finishedAt,
        scopeSummary: diagnostics.scope,
        warnings: result.warnings.length,
      };
      const history = [entry, ...get().history].slice(0, kExportHistoryLimit);
      store(storage, kExportHistoryKey, history);
      set({
        history,
        status: "complete",
        progress: { stage: "Complete", percentage: 100 },
        warnings: result.warnings,
        outputPath: result.outputPaths[0],
        diagnostics,
      });
    },
    fail: (message, cancelled = false) =>
      set({ status: "failed", error: cancelled ? kCancelledText : message, progress: undefined }),
    cancelling: () => set({ status: "cancelling" }),
    reset: () =>
      set({ status: "idle", progress: undefined, warnings: [], error: undefined, outputPath: undefined, diagnostics: undefined }),
  }));
}

export type ExportStore = ReturnType<typeof createExportStore>;

/** The page's one export store. */
export const useExportStore = createExportStore();
