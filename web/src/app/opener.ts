// Handing files and folders to the system's default handlers.
import { invoke } from "./invoke";

/**
 * Opens a file or folder with the system's default handler. Never rejects: a
 * handler that fails to start is not reported to the user.
 */
export async function openPath(path: string): Promise<void> {
  try {
    await invoke("plugin:opener|open_path", { path });
  } catch {
    // Deliberately silent: the export views offer opening as a convenience only.
  }
}
