// The scene editor's extensions: the document's schema and the editing behaviour on top.
import type { Extensions } from "@tiptap/core";
import { documentExtensions } from "../../document";
import { ParagraphFocus } from "./paragraphFocus";
import { PlainEnter } from "./plainEnter";

export function sceneEditorExtensions(paragraphFocus: boolean): Extensions {
  return [...documentExtensions(), PlainEnter, ParagraphFocus.configure({ enabled: paragraphFocus })];
}

/**
 * The framework's own extensions the scene editor leaves out: nothing listens for its
 * deletion events, which cost a timer and a walk over each change after every key.
 */
export const kSceneEditorCoreExtensions = { delete: false } as const;
