// What the root component holds for the media library: the last inspection's missing
// images and unindexed files, which library dialog is open, and the preview.
import { create } from "zustand";
import type { MediaAsset } from "../../media";

/** Where a library dialog was opened: for the active scene, a book placement or a world record. */
export type MediaLibrarySetting = "scene" | "placement" | "world-record";

export interface ImagesState {
  /** The inspection's `missingOriginals`, less each image replaced since. */
  missingIds: string[];
  /** The inspection's `unindexedFiles`, less the ignored paths. */
  unindexedFiles: string[];
  library: MediaLibrarySetting | null;
  preview: { assets: readonly MediaAsset[]; index: number } | null;
  setInspection(missingIds: string[], unindexedFiles: string[]): void;
  /** An image whose original is back (replaced). */
  resolveMissing(id: string): void;
  openLibrary(setting: MediaLibrarySetting): void;
  closeLibrary(): void;
  openPreview(assets: readonly MediaAsset[], index: number): void;
  closePreview(): void;
}

export const useImagesStore = create<ImagesState>()((set) => ({
  missingIds: [],
  unindexedFiles: [],
  library: null,
  preview: null,
  setInspection(missingIds, unindexedFiles) {
    set({ missingIds, unindexedFiles });
  },
  resolveMissing(id) {
    set((state) => ({ missingIds: state.missingIds.filter((missing) => missing !== id) }));
  },
  openLibrary(library) {
    set({ library });
  },
  closeLibrary() {
    set({ library: null });
  },
  openPreview(assets, index) {
    set({ preview: { assets, index } });
  },
  closePreview() {
    set({ preview: null });
  },
}));
