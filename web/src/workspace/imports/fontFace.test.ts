import { beforeEach, describe, expect, it } from "vitest";
import { cssStringContent, isPlainFontPath, registerFontFace, registeredFontFamilies } from "./fontFace";

const id = "ebbet-hand-0123456789abcdef0123456789abcdef";
const address = (path: string) => `vw-file://${path}`;
const rules = () => [...document.head.querySelectorAll("style[data-ebbet-font]")];

beforeEach(() => {
  registeredFontFamilies.clear();
  for (const rule of rules()) rule.remove();
});

describe("registerFontFace", () => {
  it("adds one rule naming the family, the file's address and the format by extension", () => {
    expect(registerFontFace({ assetPath: "assets/fonts/font-1.ttf", familyId: id }, "/books/one", address)).toBe(true);
    const [rule] = rules();
    expect((rule as HTMLElement).dataset.ebbetFont).toBe(id);
    expect(rule!.textContent).toBe(
      `@font-face{font-family:'${id}';src:url('vw-file:///books/one/assets/fonts/font-1.ttf') format('truetype');font-display:swap;}`,
    );
    expect(registeredFontFamilies.has(id)).toBe(true);
  });

  it.each([
    ["assets/fonts/font-1.OTF", "opentype"],
    ["assets/fonts/font-1.otf", "opentype"],
    ["assets/fonts/font-1.ttf", "truetype"],
  ])("declares %s as %s", (assetPath, format) => {
    registerFontFace({ assetPath, familyId: id }, "/r", address);
    expect(rules()[0]!.textContent).toContain(`format('${format}')`);
  });

  it("adds no second rule for a registered family", () => {
    registerFontFace({ assetPath: "assets/fonts/a.ttf", familyId: id }, "/r", address);
    expect(registerFontFace({ assetPath: "assets/fonts/b.ttf", familyId: id }, "/r", address)).toBe(false);
    expect(rules()).toHaveLength(1);
  });

  it.each([
    [{ familyId: id }],
    [{ assetPath: "assets/fonts/a.ttf" }],
    [{ assetPath: "", familyId: id }],
    [{ assetPath: "assets/fonts/a.ttf", familyId: "Georgia');}body{color:red" }],
    [{ assetPath: "assets/fonts/../../secret.ttf", familyId: id }],
    [{ assetPath: "assets/fonts/sub/a.ttf", familyId: id }],
    [{ assetPath: "assets/fonts/a\\b.ttf", familyId: id }],
    [{ assetPath: "assets/fonts/..", familyId: id }],
    [{ assetPath: "media/a.ttf", familyId: id }],
    [{ assetPath: "assets/fonts/a\n.ttf", familyId: id }],
  ])("registers nothing for %j", (font) => {
    expect(registerFontFace(font, "/r", address)).toBe(false);
    expect(rules()).toHaveLength(0);
  });

  it("escapes the address so that it cannot end the CSS string", () => {
    registerFontFace({ assetPath: "assets/fonts/it's.ttf", familyId: id }, "/r", address);
    const text = rules()[0]!.textContent!;
    expect(text).toContain("url('vw-file:///r/assets/fonts/it\\27 s.ttf')");
  });
});

describe("helpers", () => {
  it.each([
    ["assets/fonts/font-a.ttf", true],
    ["assets/fonts/ä b.otf", true],
    ["assets/fonts/", false],
    ["assets/fonts/.", false],
    ["assets/fontsx/a.ttf", false],
  ])("isPlainFontPath(%j) is %s", (path, plain) => {
    expect(isPlainFontPath(path)).toBe(plain);
  });

  it("escapes quotes, backslashes and line breaks", () => {
    expect(cssStringContent(`a'b"c\\d\ne`)).toBe("a\\27 b\\22 c\\5c d\\a e");
  });
});
