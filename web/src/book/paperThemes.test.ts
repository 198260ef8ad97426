import { describe, expect, it } from "vitest";
import { applyPaperTheme, defaultBookSettings, findPaperTheme, paperThemes } from "./index";

const font = { enabled: true, assetPath: "assets/fonts/h.ttf", originalFilename: "h.ttf", displayName: "Hand", familyId: "ebbet-hand-h" };

describe("paper themes", () => {
  it("are the five in order, Light Parchment being the default theme", () => {
    expect(paperThemes.map((theme) => theme.id)).toEqual(["clean-ivory", "light-parchment", "aged-parchment", "dark-ink", "illuminated-lore"]);
    expect(findPaperTheme("light-parchment").defaults).toEqual(defaultBookSettings().theme);
    expect(paperThemes.filter((theme) => theme.supports.darkPage).map((theme) => theme.id)).toEqual(["dark-ink"]);
  });

  it("choosing dark ink keeps an imported texture, the font and high contrast", () => {
    const current = defaultBookSettings().theme;
    current.paperTexture = { ...current.paperTexture, mode: "custom", assetPath: "assets/paper-textures/p.png" };
    current.handwrittenTextFont = font;
    current.accessibility.highContrast = true;
    const chosen = applyPaperTheme(current, "dark-ink");
    expect(chosen).toMatchObject({
      themeId: "dark-ink",
      ink: { colour: "#f3ead7", softness: 0.08 },
      parchment: { intensity: 0.75, edgeDarkening: 0.6 },
      paperTexture: current.paperTexture,
      handwrittenTextFont: font,
      accessibility: { highContrast: true, disableTexture: false },
    });
    expect(chosen.paperTexture).not.toBe(current.paperTexture);
    expect(applyPaperTheme(current, "dark-ink", false).accessibility).toEqual({ highContrast: false, disableTexture: false });
  });

  it("an unknown id applies Light Parchment, and a theme without a font gives none", () => {
    const chosen = applyPaperTheme(findPaperTheme("aged-parchment").defaults, "sepia");
    expect(chosen).toEqual(defaultBookSettings().theme);
    expect(chosen).not.toHaveProperty("handwrittenTextFont");
  });
});
