// Typed wrappers of the workspace's native commands: the only place where the
// workspace's components and stores reach `invoke`.
import { invoke } from "../app";

/** What `import_project_font` answers: the copy's project path and how to name it. */
export type ImportedFont = {
  relativePath: string;
  originalFilename: string;
  displayName: string;
  familyId: string;
};

/** What `import_project_soundscape` answers. */
export type ImportedSoundscapeFile = {
  assetPath: string;
  originalFilename: string;
  displayName: string;
};

/** Copies the font at `sourcePath` into the project at `root`. Rejects with the command's text. */
export function importProjectFont(root: string, sourcePath: string): Promise<ImportedFont> {
  return invoke<ImportedFont>("import_project_font", { root, sourcePath });
}

/** Copies the recording at `sourcePath` into the project at `root`. Rejects with the command's text. */
export function importProjectSoundscape(root: string, sourcePath: string): Promise<ImportedSoundscapeFile> {
  return invoke<ImportedSoundscapeFile>("import_project_soundscape", { root, sourcePath });
}
