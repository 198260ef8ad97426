// The typed wrapper of the font import command: the only place where the imports
// reach `invoke`.
import { invoke } from "../../app";

/** What `import_project_font` answers: the copy's project path and how to name it. */
export type ImportedFont = {
  relativePath: string;
  originalFilename: string;
  displayName: string;
  familyId: string;
};

/** Copies the font at `sourcePath` into the project at `root`. Rejects with the command's text. */
export function importProjectFont(root: string, sourcePath: string): Promise<ImportedFont> {
  return invoke<ImportedFont>("import_project_font", { root, sourcePath });
}
