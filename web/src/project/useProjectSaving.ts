// The root component's part in saving: autosave while mounted (the project's and the
// world records'), and Ctrl+S unless the caller turns the shortcut off (the full-screen
// reader does).
import { useEffect } from "react";
import { startAutosave } from "./autosave";
import { installSaveShortcut } from "./saveShortcut";
import { useProjectStore, type ProjectStore } from "./store";
import { startWorldRecordAutosave } from "./worldRecordSaving";

export function useProjectSaving(shortcutEnabled: boolean = true, store: ProjectStore = useProjectStore): void {
  useEffect(() => {
    const autosave = startAutosave(store);
    const worldAutosave = startWorldRecordAutosave(store);
    return () => {
      autosave.stop();
      worldAutosave.stop();
    };
  }, [store]);
  useEffect(() => (shortcutEnabled ? installSaveShortcut(window, store) : undefined), [shortcutEnabled, store]);
}
