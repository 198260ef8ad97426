// What the library's own buttons do beyond opening a book: taking a book off the shelf
// and leaving the program. Failures go to the project store's banner.
import { closeWindow, confirm, errorText } from "../app";
import { decideWindowClose, useProjectStore } from "../project";
import { useLibraryStore } from "./libraryStore";
import { forgetRecentProject, type RecentProject } from "./recentProjects";

/** Asks, then takes `entry` off the shelf; the project's files stay where they are. */
export async function removeFromShelf(entry: RecentProject): Promise<void> {
  try {
    const yes = await confirm(`Remove “${entry.title}” from Your Books?\n\nThe project files will not be deleted.`);
    if (!yes) return;
    forgetRecentProject(entry.path);
    useLibraryStore.getState().reload();
  } catch (cause) {
    useProjectStore.getState().setError(errorText(cause));
  }
}

/** Leaves the program the way a close request of the window does: nothing unsaved is left behind. */
export async function exitProgram(): Promise<void> {
  try {
    if (await decideWindowClose()) await closeWindow();
  } catch (cause) {
    useProjectStore.getState().setError(errorText(cause));
  }
}
