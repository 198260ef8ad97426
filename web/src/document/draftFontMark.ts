// The font mark: a font family and a pixel size on a run of text. The stored values
// are kept as they are; only plain values reach the inline style.
import { Mark, mergeAttributes } from "@tiptap/core";
import { isPlainFontFamily, isPlainFontSize } from "./safeStyleValues";

export interface DraftFontMarkOptions {
  /** Extra HTML attributes of the span. */
  HTMLAttributes: Record<string, unknown>;
}

declare module "@tiptap/core" {
  interface Commands<ReturnType> {
    fontFamily: {
      /** Sets the family on the selection, keeping the mark's size. */
      setDraftFontFamily: (family: string) => ReturnType;
      /** Sets the family to null. */
      unsetDraftFontFamily: () => ReturnType;
      /** Sets the size ("16px") on the selection, keeping the mark's family. */
      setDraftFontSize: (fontSize: string) => ReturnType;
      /** Sets the size to null. */
      unsetDraftFontSize: () => ReturnType;
    };
  }
}

/** The inline style of a font mark: the plain parts joined by "; ", or null. */
export function draftFontStyle(family: unknown, fontSize: unknown): string | null {
  const parts: string[] = [];
  if (isPlainFontFamily(family)) parts.push(`font-family: '${family}'`);
  if (isPlainFontSize(fontSize)) parts.push(`font-size: ${fontSize}`);
  return parts.length > 0 ? parts.join("; ") : null;
}

export const DraftFontMark = Mark.create<DraftFontMarkOptions>({
  name: "fontFamily",

  addOptions() {
    return { HTMLAttributes: {} };
  },

  addAttributes() {
    return {
      family: {
        default: null,
        parseHTML: (element) => element.getAttribute("data-draft-font"),
        renderHTML: () => ({}),
      },
      fontSize: {
        default: null,
        parseHTML: (element) => element.getAttribute("data-draft-font-size"),
        renderHTML: () => ({}),
      },
    };
  },

  parseHTML() {
    return [{ tag: "span[data-draft-font]" }, { tag: "span[data-draft-font-size]" }];
  },

  renderHTML({ mark, HTMLAttributes }) {
    const { family, fontSize } = mark.attrs as { family: unknown; fontSize: unknown };
    const own: Record<string, string> = {};
    if (typeof family === "string") own["data-draft-font"] = family;
    if (typeof fontSize === "string") own["data-draft-font-size"] = fontSize;
    const style = draftFontStyle(family, fontSize);
    if (style !== null) own.style = style;
    return ["span", mergeAttributes(this.options.HTMLAttributes, HTMLAttributes, own), 0];
  },

  addCommands() {
    return {
      setDraftFontFamily:
        (family) =>
        ({ commands }) =>
          commands.setMark(this.name, { family }),
      unsetDraftFontFamily:
        () =>
        ({ commands }) =>
          commands.setMark(this.name, { family: null }),
      setDraftFontSize:
        (fontSize) =>
        ({ commands }) =>
          commands.setMark(this.name, { fontSize }),
      unsetDraftFontSize:
        () =>
        ({ commands }) =>
          commands.setMark(this.name, { fontSize: null }),
    };
  },
});
