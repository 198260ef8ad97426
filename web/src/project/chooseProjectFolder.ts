// Choosing a project folder in the native open dialog.
import { showOpenDialog } from "../app";

/** The folder the user chose, or null when cancelled. Rejects with the dialog plugin's text. */
export function chooseProjectFolder(): Promise<string | null> {
  return showOpenDialog({ title: "Choose project folder", directory: true, multiple: false });
}
