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

/** The section's style properties for `typography`; none without it. */
export function draftTypographyStyle(typography: DraftTypography | undefined): CSSProperties | undefined {
  if (typography === undefined) return undefined;
  return {
    "--draft-body-font": typography.bodyFont,
    "--draft-body-size": `${typography.bodySize}px`,
    "--draft-line-height": `${typography.lineHeight}px`,
    "--draft-paragraph-spacing": `${typography.paragraphSpacing}px`,
    "--draft-first-line-indent": `${typography.firstLineIndent}px`,
    "--draft-alignment": typography.alignment,
    "--draft-text-colour": typography.textColour,
    "--draft-heading-font": typography.headingFont,
  } as CSSProperties;
}
