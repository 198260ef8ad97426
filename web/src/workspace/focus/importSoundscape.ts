// Bringing a soundscape recording into the project: the native dialog, then the copy.
import { showOpenDialog } from "../../app";
import type { ImportedSoundscape, SoundscapeId } from "../../project";
import { importProjectSoundscape } from "./commands";

/**
 * Asks for one MP3, WAV or Ogg file and copies it into the project at `root`.
 * Resolves with the import naming `soundscapeId`, or null when the dialog was
 * cancelled. Rejects with the command's failure text.
 */
export async function importSoundscape(root: string, soundscapeId: SoundscapeId): Promise<ImportedSoundscape | null> {
  const sourcePath = await showOpenDialog({
    title: "Import soundscape",
    multiple: false,
    filters: [{ name: "Audio", extensions: ["mp3", "wav", "ogg"] }],
  });
  if (sourcePath === null) return null;
  return { ...(await importProjectSoundscape(root, sourcePath)), soundscapeId };
}
