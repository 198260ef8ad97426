// The soundscapes: the built-in ones, the project's imported recording, and which of
// them is in use for a chosen id. Plain data in, plain data out.
import type { ImportedSoundscape, SoundscapeId } from "../../project";

export type Soundscape = {
  id: string;
  name: string;
  /** An address the audio element can play. */
  source: string;
  /** Whether audio exists for it. */
  available: boolean;
};

const builtIn = (id: SoundscapeId, name: string, available: boolean): Soundscape => ({
  id,
  name,
  source: `/assets/audio/${id}.mp3`,
  available,
});

/** The built-in soundscapes in menu order. */
export const builtInSoundscapes: readonly Soundscape[] = Object.freeze([
  builtIn("quiet-hearth", "Quiet Hearth", true),
  builtIn("rain-against-glass", "Rain Against Glass", true),
  builtIn("silent-library", "Silent Library", false),
  builtIn("night-forest", "Night Forest", true),
  builtIn("distant-tavern", "Distant Tavern", false),
  builtIn("ships-cabin", "Ship’s Cabin", false),
  builtIn("storm-beyond-tower", "Storm Beyond the Tower", false),
]);

/** The built-in entry of `id`, or the first entry ("quiet-hearth") for an unknown id. */
export function findSoundscape(id: string): Soundscape {
  return builtInSoundscapes.find((soundscape) => soundscape.id === id) ?? builtInSoundscapes[0]!;
}

/** Whether the imported recording serves `id`: it names no soundscape, or names that one. */
export function importServes(imported: ImportedSoundscape | undefined, id: string): boolean {
  return imported !== undefined && (imported.soundscapeId === undefined || imported.soundscapeId === id);
}

/** The type the audio element is told for a recording, by its extension in any case. */
export function audioTypeOf(assetPath: string): string {
  const extension = assetPath.slice(assetPath.lastIndexOf(".") + 1).toLowerCase();
  if (extension === "wav") return "audio/wav";
  if (extension === "ogg") return "audio/ogg";
  return "audio/mpeg";
}

/** The playable soundscape of an imported recording whose bytes are at `source`. */
export function importedSoundscapeEntry(imported: ImportedSoundscape, source: string): Soundscape {
  return { id: imported.assetPath, name: imported.displayName, source, available: true };
}

export type SoundscapeChoice = {
  /** What the player plays: the loaded import when it serves the id, else the built-in entry. */
  playing: Soundscape;
  /** Whether the imported recording serves the chosen id (loaded or not). */
  served: boolean;
  /** The name shown for the soundscape in use. */
  name: string;
  /** Whether the soundscape in use has audio (a serving import counts before it loads). */
  available: boolean;
};

/** The soundscape in use for `id`, given the session's import and its loaded entry (none until loaded). */
export function soundscapeInUse(
  id: string,
  imported: ImportedSoundscape | undefined,
  loaded: Soundscape | null,
): SoundscapeChoice {
  const builtInEntry = findSoundscape(id);
  if (!importServes(imported, id)) {
    return { playing: builtInEntry, served: false, name: builtInEntry.name, available: builtInEntry.available };
  }
  return { playing: loaded ?? builtInEntry, served: true, name: imported!.displayName, available: true };
}

/** The option text of the popover's soundscape selector. */
export function soundscapeOptionLabel(soundscape: Soundscape, imported: ImportedSoundscape | undefined): string {
  const hasAudio = soundscape.available || importServes(imported, soundscape.id);
  return `${soundscape.name}${hasAudio ? " — audio added" : " — asset needed"}`;
}

/** What the Study offers: built-in soundscapes with audio or served by the import, under the import's name where it serves. */
export function studySoundscapes(imported: ImportedSoundscape | undefined): { id: string; name: string }[] {
  return builtInSoundscapes
    .filter((soundscape) => soundscape.available || importServes(imported, soundscape.id))
    .map((soundscape) => ({
      id: soundscape.id,
      name: importServes(imported, soundscape.id) ? imported!.displayName : soundscape.name,
    }));
}
