// The editor's node and mark set: the starter set with the scene break in place of
// its horizontal rule, links limited to safe schemes, and the font mark. Typed text
// never turns into a link by itself: links come from the document or from a paste
// over a selection, and a manuscript's text stays as the writer typed it. (Looking
// for addresses also scanned the changed paragraph again at every key.)
import type { AnyExtension } from "@tiptap/core";
import { StarterKit } from "@tiptap/starter-kit";
import { DraftFontMark } from "./draftFontMark";
import { isSafeLinkHref } from "./safeStyleValues";
import { SceneBreakRule } from "./sceneBreakRule";

/** A fresh list of the document extensions, for one editor. */
export function documentExtensions(): AnyExtension[] {
  return [
    StarterKit.configure({
      horizontalRule: false,
      link: { autolink: false, isAllowedUri: (url) => isSafeLinkHref(url) },
    }),
    SceneBreakRule,
    DraftFontMark,
  ];
}
