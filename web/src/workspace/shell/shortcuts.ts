// The workspace's global keyboard shortcuts as data: which action a key press asks
// for, given the state it arrives in. The listener in the shell carries it out.
import type { WorkspaceMode } from "../../project";

export type ShortcutAction =
  | { kind: "exit-focus" }
  | { kind: "toggle-focus" }
  | { kind: "toggle-reader" }
  | { kind: "toggle-fullscreen" }
  | { kind: "save" }
  | { kind: "mode"; mode: WorkspaceMode }
  | { kind: "add-chapter" }
  | { kind: "add-scene" }
  | { kind: "create-world-record"; type: "character" | "location" | "lore" | "magic" }
  | { kind: "rename-world-record" }
  | { kind: "delete-world-record" };

export type ShortcutKey = Pick<KeyboardEvent, "key" | "ctrlKey" | "altKey" | "shiftKey" | "metaKey"> & {
  /** Whether the key press lands in a field or editable text. */
  inEditableTarget: boolean;
  /** Whether a view in front of the workspace (the Study, a dialog) has already acted on the key. */
  takenInFront: boolean;
};

export type ShortcutState = {
  focusMode: boolean;
  readerOn: boolean;
  mode: WorkspaceMode;
  hasSelectedWorldRecord: boolean;
};

export type Shortcut = { action: ShortcutAction; preventDefault: boolean };

const kWorldRecordKeys = { c: "character", l: "location", o: "lore", m: "magic" } as const;

/**
 * The shortcut a key press asks for while a project is open, first match winning, or
 * null. Alt and Meta take no part in the Ctrl shortcuts.
 */
export function shortcutFor(key: ShortcutKey, state: ShortcutState): Shortcut | null {
  const act = (action: ShortcutAction, preventDefault = true): Shortcut => ({ action, preventDefault });
  const lower = key.key.toLowerCase();
  // Escape closes what is in front first; focus mode ends only when nothing else took it.
  if (key.key === "Escape" && state.focusMode && !key.takenInFront) return act({ kind: "exit-focus" });
  if (key.ctrlKey && key.altKey && lower === "l") return act({ kind: "toggle-focus" });
  if (state.readerOn) return null;
  if (key.key === "F11") return act({ kind: state.mode === "book" ? "toggle-reader" : "toggle-fullscreen" });
  if (key.ctrlKey) {
    if (key.key === "s") return act({ kind: "save" });
    if (key.key === "1") return act({ kind: "mode", mode: "draft" }, false);
    if (key.key === "2") return act({ kind: "mode", mode: "book" }, false);
    if (key.shiftKey && lower === "n") return act({ kind: "add-chapter" });
    if (lower === "n") return act({ kind: "add-scene" });
    if (key.shiftKey && Object.hasOwn(kWorldRecordKeys, lower)) {
      return act({ kind: "create-world-record", type: kWorldRecordKeys[lower as keyof typeof kWorldRecordKeys] });
    }
  }
  if (state.mode === "world" && state.hasSelectedWorldRecord) {
    if (key.key === "F2") return act({ kind: "rename-world-record" });
    if (key.key === "Delete" && !key.inEditableTarget) return act({ kind: "delete-world-record" });
  }
  return null;
}

/** Whether an event target is a field or editable rich text. */
export function isEditableTarget(target: EventTarget | null): boolean {
  if (!(target instanceof HTMLElement)) return false;
  return target instanceof HTMLInputElement || target instanceof HTMLTextAreaElement || target.isContentEditable;
}
