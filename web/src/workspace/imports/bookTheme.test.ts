import { describe, expect, it } from "vitest";
import { activeHandwritingFamily, readBookTheme, withHandwritingFont, type HandwritingFont } from "./bookTheme";

const font: HandwritingFont = {
  enabled: true,
  assetPath: "assets/fonts/font-ab.ttf",
  originalFilename: "My_Hand.ttf",
  displayName: "My Hand",
  familyId: "ebbet-hand-ab",
};
const read = (json: unknown) => ({ state: "read" as const, json });

describe("readBookTheme", () => {
  it("reads the font, filling enabled, and the two switches", () => {
    const { enabled: _enabled, ...withoutEnabled } = font;
    expect(readBookTheme(read({ theme: { handwrittenTextFont: withoutEnabled, accessibility: { highContrast: true } } }))).toEqual({
      handwrittenTextFont: font,
      highContrast: true,
      disableTexture: false,
    });
  });

  it.each([
    ["an absent record", { state: "absent" as const }],
    ["a record that is not an object", read([1])],
    ["a font with a path outside the font folder", read({ theme: { handwrittenTextFont: { ...font, assetPath: "assets/fonts/a/b.ttf" } } })],
    ["a font with a foreign family id", read({ theme: { handwrittenTextFont: { ...font, familyId: "Georgia" } } })],
  ])("gives no font for %s", (_name, record) => {
    expect(readBookTheme(record)).toEqual({ highContrast: false, disableTexture: false });
  });
});

describe("withHandwritingFont", () => {
  it("sets and removes the font and keeps every other key as read", () => {
    const record = read({ schemaVersion: 1, page: { width: 520 }, theme: { id: "light-parchment", paperTexture: { a: 1 } } });
    const added = withHandwritingFont(record, font);
    expect(added).toEqual(read({ schemaVersion: 1, page: { width: 520 }, theme: { id: "light-parchment", paperTexture: { a: 1 }, handwrittenTextFont: font } }));
    expect(withHandwritingFont(added, undefined)).toEqual(record);
  });

  it("makes a record holding only the font from an absent one", () => {
    expect(withHandwritingFont({ state: "absent" }, font)).toEqual(read({ theme: { handwrittenTextFont: font } }));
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
