// The state of the image import under way, which the import status line shows.
import { create } from "zustand";

export const kImportStatuses = ["idle", "selecting", "processing", "saving", "failed"] as const;
export type ImportStatus = (typeof kImportStatuses)[number];

export interface MediaImportState {
  importStatus: ImportStatus;
  importError?: string;
  /** Sets the status and the error (none unless given). */
  setStatus(status: ImportStatus, error?: string): void;
}

export const useMediaImportStore = create<MediaImportState>()((set) => ({
  importStatus: "idle",
  setStatus(status, error) {
    set(error === undefined ? { importStatus: status, importError: undefined } : { importStatus: status, importError: error });
  },
}));
