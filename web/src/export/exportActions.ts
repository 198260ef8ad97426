// Starting and cancelling the one export that may run at a time, from the export screen.
import type { ProjectGraph } from "../project";
import { useExportStore } from "./exportStore";
import { nativeExportIo } from "./nativeExportIo";
import { ExportCancelled, runExport, type ExportIo } from "./runExport";

let running: AbortController | undefined;

export const kChooseFolderFirst = "Choose a folder for the exported file first.";

/**
 * Runs an export of `graph` with the store's format and settings into `folder` under
 * `filename`, reporting progress, completion and failure through the export store.
 * Does nothing while another export runs.
 */
export async function startExport(
  graph: ProjectGraph,
  pages: readonly unknown[],
  blocks: readonly unknown[],
  folder: string,
  filename: string,
  io: ExportIo = nativeExportIo,
): Promise<void> {
  const store = useExportStore.getState();
  if (store.status === "exporting" || store.status === "cancelling") return;
  if (folder.trim() === "") {
    store.fail(kChooseFolderFirst);
    return;
  }
  const controller = new AbortController();
  running = controller;
  store.begin();
  try {
    const result = await runExport(
      {
        graph,
        format: store.format,
        settings: store.settings,
        destination: folder,
        filename,
        pages,
        blocks,
        signal: controller.signal,
        onProgress: (progress) => useExportStore.getState().setProgress(progress),
      },
      io,
    );
    useExportStore.getState().complete(graph.manifest.projectId, result);
  } catch (failure) {
    const message = failure instanceof Error ? failure.message : String(failure);
    useExportStore.getState().fail(message, failure instanceof ExportCancelled);
  } finally {
    if (running === controller) running = undefined;
  }
}

/** Asks the running export to stop at its next cancellation point. */
export function cancelExport(): void {
  if (running === undefined) return;
  useExportStore.getState().cancelling();
  running.abort();
}
