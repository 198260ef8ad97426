// What the formatting toolbar offers: the font families and sizes, as data.

/** The family the font picker shows where the text carries none. */
export const kDefaultFontFamily = "Georgia";

/** Families offered by the font picker, value and label alike. */
export const kFontFamilies = ["Georgia", "Times New Roman", "Garamond", "Arial", "Calibri", "Segoe Print"] as const;

/** The size picker's value where the text carries no size. */
export const kDefaultFontSize = "default";

/** Pixel sizes offered by the size picker, in order. */
export const kFontSizes = [10, 11, 12, 14, 16, 18, 20, 24, 28, 32, 36, 48] as const;

/** A size as the font mark stores it: 16 becomes "16px". */
export function fontSizeValue(pixels: number): string {
  return `${pixels}px`;
}

/** The imported handwriting font that the font picker offers after its own families. */
export interface ImportedFontChoice {
  /** The family id the font mark stores. */
  familyId: string;
  /** What the picker shows. */
  displayName: string;
}
