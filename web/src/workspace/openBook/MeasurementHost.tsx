// The hidden element in which pagination measures line ends: off screen, laid out
// at the text width of the page, in the book's own typography so that what is
// measured is what the pages draw.
import { forwardRef, type CSSProperties } from "react";
import type { BookSettings } from "../../book";
import "./measurementHost.css";

type Props = { typography: BookSettings["typography"] };

/** A font family name as one quoted CSS name, whatever the record holds. */
const cssFamily = (name: string) => `"${name.replace(/["\\\n]/g, "")}"`;

/** The measuring host's custom properties for `typography`. */
export function measurementStyle(typography: BookSettings["typography"]): CSSProperties {
  return {
    "--measure-body-font": `${cssFamily(typography.bodyFont)}, "Times New Roman", serif`,
    "--measure-body-size": `${typography.bodySize}px`,
    "--measure-line-height": `${typography.lineHeight}px`,
    "--measure-paragraph-spacing": `${typography.paragraphSpacing}px`,
    "--measure-first-line-indent": `${typography.firstLineIndent}px`,
    "--measure-heading-font": `${cssFamily(typography.headingFont)}, "Times New Roman", serif`,
    "--measure-heading-size": `${typography.headingSize}px`,
    "--measure-heading-weight": String(typography.headingWeight),
  } as CSSProperties;
}

export const MeasurementHost = forwardRef<HTMLDivElement, Props>(function MeasurementHost({ typography }, ref) {
  return <div ref={ref} className="measurement-host" aria-hidden="true" style={measurementStyle(typography)} />;
});
