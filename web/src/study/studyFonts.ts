// The faces the Study draws in when a book opens (the room's bar and captions, the
// greeting, the writing view and its sheet), as CSS `font` values for `warmFonts`. The
// sheet's text is in the book's typography: its default is warmed, since a book sets its
// own only when the writer chooses one.
import { defaultBookSettings } from "../book";

const kSans = "Inter, ui-sans-serif, system-ui, sans-serif";
const kSerif = `Georgia, "Times New Roman", serif`;

/** The Study's faces with their sizes, as the style sheet sets them. */
export function studyFonts(): string[] {
  const { bodyFont, bodySize } = defaultBookSettings().typography;
  const fonts = [
    `11px ${kSans}`,
    `13px ${kSans}`,
    `16px ${kSans}`,
    `20px ${kSans}`,
    `22px ${kSans}`,
    `bold 24px ${kSans}`,
    `16px ${kSerif}`,
    `20px ${kSerif}`,
    `italic 22px ${kSerif}`,
    `${bodySize}px ${bodyFont}, "Times New Roman", serif`,
    // The engine's own face for form controls, which the top bar's selectors keep.
    "-webkit-small-control",
  ];
  return [...new Set(fonts)];
}
