import { describe, expect, it } from "vitest";
import { draftTypographyStyle } from "./draftTypography";

describe("draftTypographyStyle", () => {
  it("is nothing without typography", () => {
    expect(draftTypographyStyle(undefined)).toBeUndefined();
  });

  it("turns each field into its property, sizes in pixels", () => {
    const style = draftTypographyStyle({
      bodyFont: "Garamond",
      bodySize: 16,
      lineHeight: 25.2,
      paragraphSpacing: 12,
      firstLineIndent: 0,
      alignment: "justify",
      textColour: "#332b22",
      headingFont: "Georgia",
    });
    expect(style).toEqual({
      "--draft-body-font": "Garamond",
      "--draft-body-size": "16px",
      "--draft-line-height": "25.2px",
      "--draft-paragraph-spacing": "12px",
      "--draft-first-line-indent": "0px",
      "--draft-alignment": "justify",
      "--draft-text-colour": "#332b22",
      "--draft-heading-font": "Georgia",
    });
  });
});
