// The editor's node and mark set: the starter set with the scene break in place of
// its horizontal rule, links limited to safe schemes, and the font mark.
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
      link: { isAllowedUri: (url) => isSafeLinkHref(url) },
    }),
    SceneBreakRule,
    DraftFontMark,
  ];
}
