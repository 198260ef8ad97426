// The root component's part in saving: autosave while mounted, and Ctrl+S unless the
// caller turns the shortcut off (the full-screen reader does).
import { useEffect } from "react";
import { startAutosave } from "./autosave";
import { installSaveShortcut } from "./saveShortcut";
import { useProjectStore, type ProjectStore } from "./store";

export function useProjectSaving(shortcutEnabled: boolean = true, store: ProjectStore = useProjectStore): void {
  useEffect(() => {
    const autosave = startAutosave(store);
    return () => autosave.stop();
  }, [store]);
  useEffect(() => (shortcutEnabled ? installSaveShortcut(window, store) : undefined), [shortcutEnabled, store]);
}
