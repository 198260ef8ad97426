// The folio's page-lived state: which tab it shows. Never written to the project.
import { create } from "zustand";

export const kFolioTabs = ["details", "notes", "images", "world", "book"] as const;
export type FolioTab = (typeof kFolioTabs)[number];

export type FolioState = {
  folioTab: FolioTab;
  setFolioTab(tab: FolioTab): void;
};

export const useFolioStore = create<FolioState>()((set) => ({
  folioTab: "details",
  setFolioTab: (tab) => set({ folioTab: tab }),
}));
