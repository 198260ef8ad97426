// The door of the font import and the handwriting font.
export { HandwritingFontSection } from "./HandwritingFontSection";
export { useEditorHandwritingFont } from "./useEditorHandwritingFont";
export { activeHandwritingFamily, HandwritingFont, readBookTheme, withHandwritingFont } from "./bookTheme";
export type { BookTheme } from "./bookTheme";
export { registerFontFace, registeredFontFamilies } from "./fontFace";
export { importHandwritingFont } from "./importHandwritingFont";
export { useHandwritingFont } from "./useHandwritingFont";
export type { HandwritingFontUse } from "./useHandwritingFont";
