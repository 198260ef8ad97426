// The document format's door: the stored rich-text shape, its editor extensions and
// word counting. Pure except for the extensions, which need only tiptap's core.
export { hasOnlyKeys, isObject, isPlainRichTextNode, kMaxDocumentDepth, newSceneDocument, RichTextDocument, RichTextMark, RichTextNode } from "./richTextNode";
export { extractPlainText } from "./plainText";
export {
  countSceneWords,
  countWords,
  currentTokenizerVersion,
  supportedTokenizerVersions,
  wordPatternV1,
  wordPatternV2,
} from "./countWords";
export type { TokenizerVersion } from "./countWords";
export { documentJsonLength } from "./jsonLength";
export { holdPendingEdit, takePendingEdits } from "./pendingEdits";
export { SceneBreakRule, kSceneBreakRole } from "./sceneBreakRule";
export { DraftFontMark, draftFontStyle } from "./draftFontMark";
export type { DraftFontMarkOptions } from "./draftFontMark";
export { isPlainFontFamily, isPlainFontSize, isSafeLinkHref } from "./safeStyleValues";
export { documentExtensions } from "./documentExtensions";
