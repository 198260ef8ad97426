// What the focus-mode controls do to the stores. Each action reads the current state
// when it runs.
import { errorText } from "../../app";
import { useProjectStore, type SoundscapeId } from "../../project";
import { useFocusStore } from "./focusStore";
import { importSoundscape } from "./importSoundscape";
import { loadImportedSoundscape } from "./importedSoundscape";
import { soundscapeInUse } from "./soundscapes";
import { stopSoundscape, syncSoundscape } from "./soundscapePlayer";

export const kImportedText = "Imported successfully. Press Test sound, or enable Play in Write by Wickglass.";

const focus = () => useFocusStore.getState();
const graphNow = () => useProjectStore.getState().graph;

/** Turns focus mode ("Write by Wickglass") on or off. */
export function setFocusMode(on: boolean): void {
  focus().setWickglassActive(on);
}

export function toggleFocusMode(): void {
  setFocusMode(!focus().wickglassActive);
}

/** Leaves focus mode and closes its settings popover. */
export function exitFocusMode(): void {
  focus().setPopoverOpen(false);
  setFocusMode(false);
}

/** The soundscape in use now, for the open project's import. */
export function currentSoundscape() {
  const graph = graphNow();
  const imported = graph?.session.importedSoundscape;
  const loaded = graph === null ? null : loadImportedSoundscape(graph.root, imported);
  return soundscapeInUse(focus().preferences.soundscapeId, imported, loaded);
}

/** A choice of soundscape: the preference, sound off, and the project's remembered id. */
export function chooseSoundscape(id: SoundscapeId): void {
  focus().updatePreferences({ soundscapeId: id, ambientSound: false });
  if (graphNow() !== null) useProjectStore.getState().updateSession({ ambientSoundscapeId: id });
}

/** At each opening of a project: its remembered soundscape, and silence. */
export function adoptProjectSoundscape(id: SoundscapeId | undefined): void {
  focus().updatePreferences({ soundscapeId: id ?? "quiet-hearth", ambientSound: false });
}

/** Imports a recording for the current soundscape; a cancelled dialog changes nothing. */
export async function importAudio(): Promise<void> {
  const graph = graphNow();
  if (graph === null || focus().importing) return;
  focus().setMessage(null);
  focus().setImporting(true);
  try {
    const imported = await importSoundscape(graph.root, focus().preferences.soundscapeId);
    if (imported !== null) {
      useProjectStore.getState().updateSession({ importedSoundscape: imported });
      focus().updatePreferences({ ambientSound: false });
      focus().setMessage(kImportedText);
    }
  } catch (failure) {
    focus().setMessage(errorText(failure));
  } finally {
    focus().setImporting(false);
  }
}

/** Drops the project's import (its file stays in the project) and silences it at once. */
export function removeImportedAudio(): void {
  stopSoundscape();
  useProjectStore.getState().updateSession({ importedSoundscape: undefined });
  focus().updatePreferences({ ambientSound: false });
  focus().setMessage(null);
}

/** Turns focus mode and the sound on and starts the player at once. */
export function testSound(): void {
  const choice = currentSoundscape();
  if (!choice.available) return;
  focus().setMessage(null);
  setFocusMode(true);
  focus().updatePreferences({ ambientSound: true });
  const { preferences } = focus();
  syncSoundscape(true, true, preferences.ambientVolume, false, preferences.soundscapeId, preferences.reduceMotion, choice.playing, (text) =>
    focus().setMessage(text),
  );
}
