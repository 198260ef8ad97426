import { describe, expect, it } from "vitest";
import { defaultBookSettings } from "../../book";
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

describe("the book's typography the Study's editor takes", () => {
  const book = defaultBookSettings().typography;
  const all = {
    "--draft-body-font": "Georgia",
    "--draft-body-size": "16px",
    "--draft-line-height": "25.2px",
    "--draft-paragraph-spacing": "12px",
    "--draft-first-line-indent": "0px",
    "--draft-alignment": "left",
    "--draft-text-colour": "#332b22",
    "--draft-heading-font": "Georgia",
  };
  const { "--draft-text-colour": _colour, ...withoutColour } = all;
  const { "--draft-heading-font": _heading, ...withoutHeading } = all;

  it.each([
    ["a new book's record: the eight body and heading values, not the heading's size or spacing", book, all],
    [
      "a set body font and size",
      { ...book, bodyFont: "Courier New", bodySize: 22, lineHeight: 34 },
      { ...all, "--draft-body-font": "Courier New", "--draft-body-size": "22px", "--draft-line-height": "34px" },
    ],
    ["an empty text colour falls back to the sheet's", { ...book, textColour: "" }, withoutColour],
    ["a blank heading font falls back to the body's", { ...book, headingFont: "  " }, withoutHeading],
    ["no record: the sheet's own 18 px serif", undefined, undefined],
  ])("%s", (_label, typography, expected) => {
    expect(draftTypographyStyle(typography)).toEqual(expected);
  });
});
