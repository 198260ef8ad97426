import { describe, expect, it } from "vitest";
import { BookSettings, defaultBookSettings, defaultPaperTexture, Marginalia } from "./index";

type Json = Record<string, unknown>;

/** The default record as JSON with `change` applied to a copy. */
function settingsJson(change: (json: Json & ReturnType<typeof defaultBookSettings>) => void): unknown {
  const json = structuredClone(defaultBookSettings()) as Json & ReturnType<typeof defaultBookSettings>;
  change(json);
  return json;
}

const messages = (value: unknown) => {
  const result = BookSettings.safeParse(value);
  return result.success ? [] : result.error.issues.map((issue) => issue.message);
};

describe("BookSettings", () => {
  it("reads its own default and drops unknown keys", () => {
    expect(BookSettings.parse({ ...defaultBookSettings(), future: 1 })).toEqual(defaultBookSettings());
  });

  it.each<[string, (json: Json & ReturnType<typeof defaultBookSettings>) => void, string]>([
    ["vertical margins of 400 and 380 on a page of 780", (json) => Object.assign(json.page.margins, { top: 400, bottom: 380 }), "Vertical margins exceed page height"],
    ["horizontal margins filling the width", (json) => Object.assign(json.page.margins, { inner: 300, outer: 220 }), "Horizontal margins exceed page width"],
    ["a custom scene-break symbol of nine characters", (json) => (json.sceneBreak.customSymbol = "*********"), "Too big: expected string to have <=8 characters"],
    ["a paper texture without its blend mode", (json) => delete (json.theme.paperTexture as Partial<Json>).blendMode, "Invalid option: expected one of \"normal\"|\"multiply\"|\"soft-light\"|\"overlay\""],
    ["a handwriting font outside the font folder", (json) => (json.theme.handwrittenTextFont = { enabled: true, assetPath: "fonts/a.ttf", originalFilename: "a.ttf", displayName: "A", familyId: "ebbet-hand-a" }), "Invalid string: must match pattern /^assets\\/fonts\\/[^/]+$/"],
  ])("refuses %s", (_name, change, message) => {
    expect(messages(settingsJson(change))).toEqual([message]);
  });

  it("accepts a symbol of eight characters", () => {
    expect(messages(settingsJson((json) => (json.sceneBreak.customSymbol = "********")))).toEqual([]);
  });

  it("reads a theme without a paper texture with the whole default object", () => {
    const read = BookSettings.parse(settingsJson((json) => delete (json.theme as Partial<Json>).paperTexture));
    expect(read.theme.paperTexture).toEqual(defaultPaperTexture());
  });

  it("fills the optional keys of a present paper texture", () => {
    const { blendMode, colourInfluence, contrast, brightness, saturation, mirrorAlternatePages, pageVariation, facingMode } =
      defaultPaperTexture();
    const required = { blendMode, colourInfluence, contrast, brightness, saturation, mirrorAlternatePages, pageVariation, facingMode };
    const read = BookSettings.parse(settingsJson((json) => (json.theme.paperTexture = required as never)));
    expect(read.theme.paperTexture).toEqual(defaultPaperTexture());
  });

  it("fills a handwriting font's enabled flag", () => {
    const font = { assetPath: "assets/fonts/a.ttf", originalFilename: "a.ttf", displayName: "A", familyId: "ebbet-hand-a" };
    const read = BookSettings.parse(settingsJson((json) => (json.theme.handwrittenTextFont = font as never)));
    expect(read.theme.handwrittenTextFont).toEqual({ ...font, enabled: true });
  });
});

describe("Marginalia", () => {
  const note = {
    schemaVersion: 1, id: "margin_1", anchor: { fallbackPageNumber: 1 }, text: "Note", style: "handwritten",
    preferredSide: "outer", rotation: -2, offsetX: 0, offsetY: 0, createdAt: "2025-03-01T09:30:00.000Z", updatedAt: "2025-03-01T09:30:00Z",
  };

  it.each<[string, Json, boolean]>([
    ["a new note", {}, true],
    ["an empty text", { text: "" }, false],
    ["a rotation of 21 degrees", { rotation: 21 }, false],
    ["an offset of 201 down", { offsetY: 201 }, false],
    ["a time with an offset", { createdAt: "2025-03-01T09:30:00+01:00" }, false],
  ])("%s reads: %s", (_name, change, valid) => {
    expect(Marginalia.safeParse({ schemaVersion: 1, notes: [{ ...note, ...change }] }).success).toBe(valid);
  });
});
