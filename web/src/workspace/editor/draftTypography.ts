// The book typography that a host (the Study) can lay over the editor, as the style
// properties its style sheet reads.
import type { CSSProperties } from "react";

/** The typography fields the editor passes on; sizes in pixels. */
export interface DraftTypography {
  bodyFont: string;
  bodySize: number;
  lineHeight: number;
  paragraphSpacing: number;
  firstLineIndent: number;
  alignment: string;
  textColour: string;
  headingFont: string;
}

/** A text value only when it names something: an empty one sets nothing. */
const named = (name: string, value: string): Record<string, string> => (value.trim() === "" ? {} : { [name]: value });

/**
 * The section's style properties for `typography`; none without it. The book's record
 * may leave the text colour and the heading font empty: those properties are left
 * out, so that the host's style sheet falls back to its own values.
 */
export function draftTypographyStyle(typography: DraftTypography | undefined): CSSProperties | undefined {
  if (typography === undefined) return undefined;
  return {
    ...named("--draft-body-font", typography.bodyFont),
    "--draft-body-size": `${typography.bodySize}px`,
    "--draft-line-height": `${typography.lineHeight}px`,
    "--draft-paragraph-spacing": `${typography.paragraphSpacing}px`,
    "--draft-first-line-indent": `${typography.firstLineIndent}px`,
    "--draft-alignment": typography.alignment,
    ...named("--draft-text-colour", typography.textColour),
    ...named("--draft-heading-font", typography.headingFont),
  } as CSSProperties;
}
