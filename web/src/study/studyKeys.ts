// The keys the Study handles on the window, in their order, as data.

export interface StudyKeyPress {
  readonly key: string;
  readonly ctrlKey: boolean;
  readonly metaKey: boolean;
  readonly altKey: boolean;
  readonly shiftKey: boolean;
  /** The key's target is a text field, a text area or editable content. */
  readonly inEditableTarget: boolean;
}

export interface StudyKeyState {
  readonly writing: boolean;
  readonly drawerOpen: boolean;
}

export type StudyKeyAction =
  | { kind: "calibration" }
  | { kind: "ignore-calibration" }
  | { kind: "scene"; step: -1 | 1 }
  | { kind: "close-drawer" }
  | { kind: "leave-writing" };

/** What a key press does in the Study, or null when the Study leaves it alone. */
export function studyKeyAction(press: StudyKeyPress, state: StudyKeyState): StudyKeyAction | null {
  const command = press.ctrlKey || press.metaKey;
  if (command && press.altKey && press.shiftKey && press.key.toLowerCase() === "k") {
    return state.writing || press.inEditableTarget ? { kind: "ignore-calibration" } : { kind: "calibration" };
  }
  if (state.writing && press.ctrlKey && (press.key === "ArrowUp" || press.key === "ArrowDown")) {
    return { kind: "scene", step: press.key === "ArrowUp" ? -1 : 1 };
  }
  if (state.writing && press.key === "Escape") return state.drawerOpen ? { kind: "close-drawer" } : { kind: "leave-writing" };
  return null;
}

/** Whether `target` takes typing: an input, a text area or editable content. */
export function isEditableTarget(target: EventTarget | null): boolean {
  if (!(target instanceof HTMLElement)) return false;
  return target instanceof HTMLInputElement || target instanceof HTMLTextAreaElement || target.isContentEditable;
}
