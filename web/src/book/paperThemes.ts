// The five built-in paper themes and choosing one: a theme sets parchment, ink and
// page shading, never the paper texture, the handwriting font or (by default) the
// accessibility switches the writer chose.
import { defaultBookTheme, type BookThemeSettings } from "./bookSettings";

export type PaperTheme = {
  id: string;
  name: string;
  description: string;
  defaults: BookThemeSettings;
  supports: { darkPage: boolean; ornaments: true; texture: true };
};

type ThemeValues = Partial<{ [Group in "parchment" | "ink" | "page"]: Partial<BookThemeSettings[Group]> }>;

function paperTheme(id: string, name: string, description: string, values: ThemeValues, darkPage = false): PaperTheme {
  const base = defaultBookTheme();
  const defaults: BookThemeSettings = {
    ...base,
    themeId: id,
    parchment: { ...base.parchment, ...values.parchment },
    ink: { ...base.ink, ...values.ink },
    page: { ...base.page, ...values.page },
  };
  return { id, name, description, defaults, supports: { darkPage, ornaments: true, texture: true } };
}

const kLightParchment = "light-parchment";

export const paperThemes: readonly PaperTheme[] = [
  paperTheme("clean-ivory", "Clean Ivory", "Quiet cream paper with crisp ink.", {
    parchment: { intensity: 0.04, warmth: 0.08, grain: 0.02, fibres: 0.01, staining: 0, edgeDarkening: 0.04 },
  }),
  paperTheme(kLightParchment, "Light Parchment", "Restrained warm paper for long-form reading.", {}),
  paperTheme("aged-parchment", "Aged Parchment", "Warmer paper with visible fibres and softened edges.", {
    parchment: { intensity: 0.52, warmth: 0.55, grain: 0.28, fibres: 0.32, staining: 0.18, edgeDarkening: 0.34 },
  }),
  paperTheme(
    "dark-ink",
    "Dark Ink Manuscript",
    "High-contrast charcoal paper and pale ink.",
    {
      ink: { colour: "#f3ead7", softness: 0.08 },
      parchment: { intensity: 0.75, warmth: 0.05, grain: 0.2, fibres: 0.12, staining: 0.1, edgeDarkening: 0.6 },
    },
    true,
  ),
  paperTheme("illuminated-lore", "Illuminated Lore", "Warm vellum with richer edging for illustrated lore.", {
    ink: { colour: "#2c2118", softness: 0.04 },
    parchment: { intensity: 0.42, warmth: 0.46, grain: 0.18, fibres: 0.22, staining: 0.09, edgeDarkening: 0.28 },
    page: { shadow: 0.48, gutterShadow: 0.5 },
  }),
];

/** The theme with `id`, or Light Parchment for an id no theme has. */
export function findPaperTheme(id: string): PaperTheme {
  return paperThemes.find((theme) => theme.id === id) ?? paperThemes.find((theme) => theme.id === kLightParchment)!;
}

/**
 * The book theme after choosing the paper theme `id` (Light Parchment when unknown):
 * a copy of its defaults that keeps `current`'s paper texture and handwriting font,
 * and its accessibility switches unless `keepAccessibility` is false.
 */
export function applyPaperTheme(current: BookThemeSettings, id: string, keepAccessibility = true): BookThemeSettings {
  // The built-in defaults hold no font, so the copy has one only when `current` does.
  const chosen = structuredClone(findPaperTheme(id).defaults);
  return {
    ...chosen,
    paperTexture: structuredClone(current.paperTexture),
    ...(current.handwrittenTextFont === undefined ? {} : { handwrittenTextFont: structuredClone(current.handwrittenTextFont) }),
    ...(keepAccessibility ? { accessibility: { ...current.accessibility } } : {}),
  };
}
