// Front-end state of the open workspace, never written to the project.
import { create } from "zustand";

export const kFolioTabs = ["details", "notes", "images", "world", "book"] as const;
export type FolioTab = (typeof kFolioTabs)[number];

export type WorkspaceState = {
  wickglassActive: boolean;
  folioTab: FolioTab;
  setWickglassActive(on: boolean): void;
  setFolioTab(tab: FolioTab): void;
};

export const useWorkspaceStore = create<WorkspaceState>()((set) => ({
  wickglassActive: false,
  folioTab: "details",
  setWickglassActive: (on) => set({ wickglassActive: on }),
  setFolioTab: (tab) => set({ folioTab: tab }),
}));
