// The parts of the book settings' theme that the workspace reads: the handwriting
// font and the two accessibility switches.
import type { BookSettings, HandwritingFont } from "../../book";

export { HandwritingFont } from "../../book";

export type BookTheme = {
  handwrittenTextFont?: HandwritingFont;
  highContrast: boolean;
  disableTexture: boolean;
};

/** The handwriting font and the two accessibility switches of the book's theme. */
export function readBookTheme(settings: BookSettings): BookTheme {
  const { handwrittenTextFont, accessibility } = settings.theme;
  return {
    ...(handwrittenTextFont === undefined ? {} : { handwrittenTextFont }),
    highContrast: accessibility.highContrast,
    disableTexture: accessibility.disableTexture,
  };
}

/** The settings with the theme's handwriting font set to `font`, or removed when `font` is undefined. */
export function withHandwritingFont(settings: BookSettings, font: HandwritingFont | undefined): BookSettings {
  const { handwrittenTextFont: _previous, ...theme } = settings.theme;
  return { ...settings, theme: font === undefined ? theme : { ...theme, handwrittenTextFont: font } };
}

/** The family id in use none while either accessibility switch is on, or without an enabled font. */
export function activeHandwritingFamily(theme: BookTheme): string | null {
  if (theme.disableTexture || theme.highContrast) return null;
  const font = theme.handwrittenTextFont;
  if (font === undefined || !font.enabled) return null;
  return font.familyId;
}
