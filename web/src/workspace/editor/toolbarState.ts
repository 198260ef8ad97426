// What the formatting toolbar shows for the editor's selection, read in one pass so
// that the toolbar redraws only when one of these values changes.
import type { ChainedCommands, Editor } from "@tiptap/core";
import { kDefaultFontFamily, kDefaultFontSize } from "./toolbarChoices";

export interface ToolbarState {
  /** The font picker's value. */
  family: string;
  /** The size picker's value: "16px" or "default". */
  size: string;
  /** Labels of the buttons drawn active. */
  active: ReadonlySet<string>;
}

export interface ToolbarButton {
  label: string;
  /** Adds the button's command to a chain that has focused the editor. */
  run: (chain: ChainedCommands) => ChainedCommands;
  /** Whether the button is drawn active at the editor's selection. */
  isActive: (editor: Editor) => boolean;
}

const never = () => false;

/** The toolbar's buttons, in order. */
export const kToolbarButtons: readonly ToolbarButton[] = [
  { label: "Body", run: (c) => c.setParagraph(), isActive: (e) => e.isActive("paragraph") },
  { label: "Heading", run: (c) => c.toggleHeading({ level: 2 }), isActive: (e) => e.isActive("heading", { level: 2 }) },
  { label: "Bold", run: (c) => c.toggleBold(), isActive: (e) => e.isActive("bold") },
  { label: "Italic", run: (c) => c.toggleItalic(), isActive: (e) => e.isActive("italic") },
  { label: "Underline", run: (c) => c.toggleUnderline(), isActive: (e) => e.isActive("underline") },
  { label: "Quote", run: (c) => c.toggleBlockquote(), isActive: (e) => e.isActive("blockquote") },
  { label: "Scene break", run: (c) => c.setHorizontalRule(), isActive: never },
];

const textOr = (value: unknown, fallback: string) => (typeof value === "string" ? value : fallback);

/** The pickers' values and the active buttons at `editor`'s selection. */
export function toolbarState(editor: Editor): ToolbarState {
  const font = editor.getAttributes("fontFamily");
  return {
    family: textOr(font.family, kDefaultFontFamily),
    size: textOr(font.fontSize, kDefaultFontSize),
    active: new Set(kToolbarButtons.filter((button) => button.isActive(editor)).map((button) => button.label)),
  };
}

/** Whether two toolbar states draw the same toolbar. */
export function sameToolbarState(a: ToolbarState | null, b: ToolbarState | null): boolean {
  if (a === null || b === null) return a === b;
  if (a.family !== b.family || a.size !== b.size || a.active.size !== b.active.size) return false;
  for (const label of a.active) if (!b.active.has(label)) return false;
  return true;
}
