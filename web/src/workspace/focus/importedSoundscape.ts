// The open project's imported recording as a playable soundscape, addressed through
// the host's file protocol.
import { projectFileUrl, type ImportedSoundscape } from "../../project";
import { importedSoundscapeEntry, type Soundscape } from "./soundscapes";

/** The playable entry of the session's import under `root`, or null without one. */
export function loadImportedSoundscape(root: string, imported: ImportedSoundscape | undefined): Soundscape | null {
  if (imported === undefined) return null;
  return importedSoundscapeEntry(imported, projectFileUrl(root, imported.assetPath));
}
