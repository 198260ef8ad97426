import { describe, expect, it } from "vitest";
import { defaultBookSettings, type BookSettings } from "../../book";
import { activeHandwritingFamily, readBookTheme, withHandwritingFont, type HandwritingFont } from "./bookTheme";

const font: HandwritingFont = {
  enabled: true,
  assetPath: "assets/fonts/font-ab.ttf",
  originalFilename: "My_Hand.ttf",
  displayName: "My Hand",
  familyId: "ebbet-hand-ab",
};
const settings = (theme: Partial<BookSettings["theme"]> = {}): BookSettings => {
  const base = defaultBookSettings();
  return { ...base, theme: { ...base.theme, ...theme } };
};

describe("readBookTheme", () => {
  it("reads the font and the two switches", () => {
    const accessibility = { highContrast: true, disableTexture: false };
    expect(readBookTheme(settings({ handwrittenTextFont: font, accessibility }))).toEqual({
      handwrittenTextFont: font,
      highContrast: true,
      disableTexture: false,
    });
  });

  it("gives no font for a theme without one", () => {
    expect(readBookTheme(settings())).toEqual({ highContrast: false, disableTexture: false });
  });
});

describe("withHandwritingFont", () => {
  it("sets and removes the font and keeps every other setting", () => {
    const record = settings();
    const added = withHandwritingFont(record, font);
    expect(added).toEqual(settings({ handwrittenTextFont: font }));
    expect(withHandwritingFont(added, undefined)).toEqual(record);
  });
});

describe("activeHandwritingFamily", () => {
  it.each([
    [{ handwrittenTextFont: font, highContrast: false, disableTexture: false }, "ebbet-hand-ab"],
    [{ handwrittenTextFont: font, highContrast: true, disableTexture: false }, null],
    [{ handwrittenTextFont: font, highContrast: false, disableTexture: true }, null],
    [{ handwrittenTextFont: { ...font, enabled: false }, highContrast: false, disableTexture: false }, null],
    [{ highContrast: false, disableTexture: false }, null],
  ])("%j uses %s", (theme, family) => {
    expect(activeHandwritingFamily(theme)).toBe(family);
  });
});
