// The library's view of the recent-projects list: read once at start and again after
// every change the project operations make to it.
import { create } from "zustand";
import { loadLibrarySort, loadRecentProjects, type LibrarySort, type RecentProject } from "./recentProjects";

export type LibraryState = {
  recent: RecentProject[];
  sort: LibrarySort;
  /** Reads the list and the sort key afresh from local storage. */
  reload(): void;
};

export const useLibraryStore = create<LibraryState>()((set) => ({
  recent: loadRecentProjects(),
  sort: loadLibrarySort(),
  reload: () => set({ recent: loadRecentProjects(), sort: loadLibrarySort() }),
}));
