// Ctrl+S saves the open project at once, wherever the focus is.
import type { ProjectStore } from "./store";

/** Whether a key press is the save shortcut. */
export function isSaveShortcut(event: Pick<KeyboardEvent, "ctrlKey" | "altKey" | "shiftKey" | "key">): boolean {
  return event.ctrlKey && !event.altKey && !event.shiftKey && event.key.toLowerCase() === "s";
}

/**
 * Makes Ctrl+S on `target` flush `store` (the browser's own "save page" is kept
 * from running). Returns the function that removes the shortcut again.
 */
export function installSaveShortcut(target: Pick<Window, "addEventListener" | "removeEventListener">, store: ProjectStore): () => void {
  const onKeyDown = (event: KeyboardEvent) => {
    if (!isSaveShortcut(event)) return;
    event.preventDefault();
    void store.getState().flush();
  };
  target.addEventListener("keydown", onKeyDown);
  return () => target.removeEventListener("keydown", onKeyDown);
}
