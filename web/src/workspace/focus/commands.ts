// The typed wrapper of the soundscape import command: the only place where focus
// mode reaches `invoke`.
import { invoke } from "../../app";

/** What `import_project_soundscape` answers. */
export type ImportedSoundscapeFile = {
  assetPath: string;
  originalFilename: string;
  displayName: string;
};

/** Copies the recording at `sourcePath` into the project at `root`. Rejects with the command's text. */
export function importProjectSoundscape(root: string, sourcePath: string): Promise<ImportedSoundscapeFile> {
  return invoke<ImportedSoundscapeFile>("import_project_soundscape", { root, sourcePath });
}
