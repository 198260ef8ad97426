// Paragraph focus: while it is on, the block that holds the caret carries
// `wickglass-active-paragraph` and the editable root says so, for the focus mode to
// dim the rest. The marks are decorations, so the editor itself keeps them in step
// with the document and never mistakes them for an edit.
import { Extension } from "@tiptap/core";
import type { Node as ProseMirrorNode, ResolvedPos } from "@tiptap/pm/model";
import { Plugin, PluginKey, type EditorState } from "@tiptap/pm/state";
import { Decoration, DecorationSet } from "@tiptap/pm/view";

export const kActiveParagraphClass = "wickglass-active-paragraph";
export const kHasActiveParagraphClass = "wickglass-has-active-paragraph";
export const kParagraphFocusClass = "wickglass-paragraph-focus";

export interface ParagraphFocusOptions {
  /** Whether paragraph focus starts on. */
  enabled: boolean;
}

declare module "@tiptap/core" {
  interface Commands<ReturnType> {
    paragraphFocus: {
      /** Turns paragraph focus on or off; the document is left alone. */
      setParagraphFocus: (enabled: boolean) => ReturnType;
    };
  }
}

// The blocks drawn as p, h1, h2, h3 and blockquote.
function isFocusBlock(node: ProseMirrorNode): boolean {
  const name = node.type.name;
  if (name === "paragraph" || name === "blockquote") return true;
  return name === "heading" && typeof node.attrs.level === "number" && node.attrs.level <= 3;
}

/**
 * The range of the innermost paragraph, level 1–3 heading or block quote that holds
 * `$pos`, or null when `$pos` is in none (for example between top-level blocks).
 */
export function activeParagraphAt($pos: ResolvedPos): { from: number; to: number } | null {
  for (let depth = $pos.depth; depth > 0; depth--) {
    if (isFocusBlock($pos.node(depth))) return { from: $pos.before(depth), to: $pos.after(depth) };
  }
  return null;
}

const paragraphFocusKey = new PluginKey<boolean>("paragraphFocus");

/** Whether paragraph focus is on in `state`. */
export function isParagraphFocusOn(state: EditorState): boolean {
  return paragraphFocusKey.getState(state) === true;
}

function activeRange(state: EditorState) {
  return isParagraphFocusOn(state) ? activeParagraphAt(state.selection.$from) : null;
}

export const ParagraphFocus = Extension.create<ParagraphFocusOptions>({
  name: "paragraphFocus",

  addOptions() {
    return { enabled: false };
  },

  addCommands() {
    return {
      setParagraphFocus:
        (enabled) =>
        ({ tr, dispatch }) => {
          if (dispatch) tr.setMeta(paragraphFocusKey, enabled);
          return true;
        },
    };
  },

  addProseMirrorPlugins() {
    const enabled = this.options.enabled;
    return [
      new Plugin<boolean>({
        key: paragraphFocusKey,
        state: {
          init: () => enabled,
          apply: (tr, on) => (tr.getMeta(paragraphFocusKey) as boolean | undefined) ?? on,
        },
        props: {
          decorations(state) {
            const range = activeRange(state);
            if (range === null) return null;
            return DecorationSet.create(state.doc, [Decoration.node(range.from, range.to, { class: kActiveParagraphClass })]);
          },
          attributes(state): Record<string, string> {
            if (!isParagraphFocusOn(state)) return {};
            const classes = activeRange(state) === null ? kParagraphFocusClass : `${kParagraphFocusClass} ${kHasActiveParagraphClass}`;
            return { class: classes };
          },
        },
      }),
    ];
  },
});
