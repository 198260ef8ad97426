// The workspace's public door.
export { App } from "./App";
export {
  DraftFontMark,
  RichTextDocument,
  RichTextMark,
  RichTextNode,
  SceneBreakRule,
  countSceneWords,
  countWords,
  currentTokenizerVersion,
  documentExtensions,
  draftFontStyle,
  extractPlainText,
  isPlainFontFamily,
  isPlainFontSize,
  isSafeLinkHref,
  kMaxDocumentDepth,
  kSceneBreakRole,
  newSceneDocument,
  supportedTokenizerVersions,
  wordPatternV1,
  wordPatternV2,
} from "./document";
export type { DraftFontMarkOptions, TokenizerVersion } from "./document";
