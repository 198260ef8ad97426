// Keeps the page's player in step with the workspace: every change of what decides
// the sound stops it and starts the fade-in again; a change of the page's visibility
// only syncs.
import { useEffect, useMemo } from "react";
import { useProjectStore } from "../../project";
import { useFocusStore } from "./focusStore";
import { loadImportedSoundscape } from "./importedSoundscape";
import { soundscapeInUse } from "./soundscapes";
import { stopSoundscape, syncSoundscape } from "./soundscapePlayer";

/** Syncs the player while a project is open; focus mode and the Study make the sound active. */
export function useSoundscapeSync(studyShown: boolean): void {
  const root = useProjectStore((state) => state.graph?.root ?? null);
  const imported = useProjectStore((state) => state.graph?.session.importedSoundscape);
  const active = useFocusStore((state) => state.wickglassActive) || studyShown;
  const enabled = useFocusStore((state) => state.preferences.ambientSound);
  const volume = useFocusStore((state) => state.preferences.ambientVolume);
  const soundscapeId = useFocusStore((state) => state.preferences.soundscapeId);
  const reduceMotion = useFocusStore((state) => state.preferences.reduceMotion);
  const loaded = useMemo(() => (root === null ? null : loadImportedSoundscape(root, imported)), [root, imported]);

  useEffect(() => {
    if (root === null) {
      stopSoundscape();
      return;
    }
    const sync = () =>
      syncSoundscape(
        active,
        enabled,
        volume,
        document.visibilityState === "hidden",
        soundscapeId,
        reduceMotion,
        soundscapeInUse(soundscapeId, imported, loaded).playing,
        (text) => useFocusStore.getState().setMessage(text),
      );
    stopSoundscape();
    sync();
    document.addEventListener("visibilitychange", sync);
    return () => document.removeEventListener("visibilitychange", sync);
  }, [root, imported, loaded, active, enabled, volume, soundscapeId, reduceMotion]);
}
