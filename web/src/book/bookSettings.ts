// The book settings record: page, type, running headers, numbering, the paper theme
// with its texture and handwriting font, and scene breaks. Pure: plain data in and out.
import { z } from "zod";

export const kBookSettingsPath = "book/book-settings.json";

const unit = () => z.number().min(0).max(1);

/** A handwriting font imported into the project, kept in the book's theme. */
export const HandwritingFont = z.object({
  enabled: z.boolean().default(true),
  assetPath: z.string().regex(/^assets\/fonts\/[^/]+$/),
  originalFilename: z.string().min(1).max(255),
  displayName: z.string().min(1).max(255),
  familyId: z.string().regex(/^ebbet-hand-[a-z0-9-]+$/),
});
export type HandwritingFont = z.infer<typeof HandwritingFont>;

/** The paper texture object; missing keys of the first group read as their defaults, the rest are required. */
export const PaperTexture = z.object({
  enabled: z.boolean().default(true),
  mode: z.enum(["procedural", "custom", "combined"]).default("procedural"),
  mediaId: z.string().optional(),
  assetPath: z
    .string()
    .regex(/^assets\/paper-textures\/[^/]+$/)
    .optional(),
  filename: z.string().max(255).optional(),
  baseColour: z
    .string()
    .regex(/^#[0-9a-fA-F]{6}$/)
    .default("#fff8e8"),
  opacity: unit().default(0.35),
  scale: z.number().min(0.25).max(8).default(1),
  rotation: z.number().min(-180).max(180).default(0),
  fit: z.enum(["cover", "contain", "actual", "stretch", "tile", "mirror-tile"]).default("cover"),
  repeat: z.enum(["no-repeat", "tile"]).default("no-repeat"),
  position: z.enum(["center", "top", "bottom"]).default("center"),
  tint: z.number().min(-1).max(1).default(0),
  blendMode: z.enum(["normal", "multiply", "soft-light", "overlay"]),
  colourInfluence: unit(),
  contrast: z.number().min(0.25).max(2),
  brightness: z.number().min(0.25).max(2),
  saturation: z.number().min(0).max(2),
  mirrorAlternatePages: z.boolean(),
  pageVariation: z.number().min(0).max(0.25),
  facingMode: z.enum(["independent", "mirrored", "continuous"]),
});
export type PaperTexture = z.infer<typeof PaperTexture>;

/** The paper texture of a record that has none. */
export function defaultPaperTexture(): PaperTexture {
  return {
    enabled: true,
    mode: "procedural",
    baseColour: "#fff8e8",
    opacity: 0.35,
    scale: 1,
    rotation: 0,
    fit: "cover",
    repeat: "no-repeat",
    position: "center",
    tint: 0,
    blendMode: "multiply",
    colourInfluence: 0.25,
    contrast: 1,
    brightness: 1,
    saturation: 0.5,
    mirrorAlternatePages: true,
    pageVariation: 0.08,
    facingMode: "independent",
  };
}

export const BookThemeSettings = z.object({
  themeId: z.string(),
  handwrittenTextFont: HandwritingFont.optional(),
  paperTexture: PaperTexture.default(defaultPaperTexture),
  parchment: z.object({
    intensity: unit(),
    warmth: unit(),
    grain: unit(),
    fibres: unit(),
    staining: unit(),
    edgeDarkening: unit(),
  }),
  ink: z.object({ colour: z.string(), softness: unit() }),
  page: z.object({ shadow: unit(), gutterShadow: unit() }),
  accessibility: z.object({ disableTexture: z.boolean(), highContrast: z.boolean() }),
});
export type BookThemeSettings = z.infer<typeof BookThemeSettings>;

const HeaderContent = z.enum(["book-title", "author", "chapter-title", "chapter-number", "scene-title", "none"]);
export type HeaderContent = z.infer<typeof HeaderContent>;

const BookPageSettings = z
  .object({
    sizePreset: z.enum(["trade", "royal", "a5", "letter", "custom"]),
    width: z.number().positive(),
    height: z.number().positive(),
    margins: z.object({
      top: z.number().min(0),
      bottom: z.number().min(0),
      inner: z.number().min(0),
      outer: z.number().min(0),
    }),
    gutter: z.number().min(0),
  })
  .superRefine((page, context) => {
    if (page.margins.top + page.margins.bottom >= page.height) {
      context.addIssue({ code: "custom", path: ["margins"], message: "Vertical margins exceed page height" });
    }
    if (page.margins.inner + page.margins.outer >= page.width) {
      context.addIssue({ code: "custom", path: ["margins"], message: "Horizontal margins exceed page width" });
    }
  });

export const BookSettings = z.object({
  schemaVersion: z.literal(1),
  page: BookPageSettings,
  manuscript: z.object({
    includeLooseScenes: z.boolean(),
    chapterStartRule: z.enum(["recto", "next-page", "continuous"]),
    sceneStartRule: z.enum(["continuous", "new-page"]),
  }),
  typography: z.object({
    bodyFont: z.string().min(1),
    bodySize: z.number().min(8).max(32),
    lineHeight: z.number().min(10).max(60),
    paragraphSpacing: z.number().min(0).max(50),
    firstLineIndent: z.number().min(0).max(100),
    alignment: z.enum(["left", "justify"]),
    textColour: z.string(),
    headingFont: z.string(),
    headingSize: z.number().min(10).max(80),
    headingWeight: z.number().min(100).max(900),
    headingLetterSpacing: z.number().min(-2).max(10),
    headingAlignment: z.enum(["left", "center", "right"]),
  }),
  headers: z.object({
    enabled: z.boolean(),
    leftPage: HeaderContent,
    rightPage: HeaderContent,
    hideOnChapterOpening: z.boolean(),
    hideOnIllustrationPages: z.boolean(),
  }),
  numbering: z.object({
    enabled: z.boolean(),
    position: z.enum(["bottom-outer", "bottom-center", "top-outer"]),
    startAt: z.number().int(),
    hideOnChapterOpening: z.boolean(),
    hideOnBlankPages: z.boolean(),
    hideOnIllustrationPages: z.boolean(),
  }),
  theme: BookThemeSettings,
  sceneBreak: z.object({
    style: z.enum(["space", "asterisks", "ornament", "custom"]),
    ornamentId: z.string().optional(),
    customSymbol: z.string().max(8).optional(),
  }),
});
export type BookSettings = z.infer<typeof BookSettings>;

/** Width and height of each named page size; "custom" keeps the current ones. */
export const pageSizePresets = {
  trade: { width: 520, height: 780 },
  royal: { width: 566, height: 850 },
  a5: { width: 559, height: 794 },
  letter: { width: 612, height: 792 },
} as const;
export type PageSizePreset = keyof typeof pageSizePresets;

/** The theme of a new book: Light Parchment without a font, the whole default texture. */
export function defaultBookTheme(): BookThemeSettings {
  return {
    themeId: "light-parchment",
    paperTexture: defaultPaperTexture(),
    parchment: { intensity: 0.25, warmth: 0.25, grain: 0.12, fibres: 0.08, staining: 0.05, edgeDarkening: 0.16 },
    ink: { colour: "#332b22", softness: 0.05 },
    page: { shadow: 0.35, gutterShadow: 0.35 },
    accessibility: { disableTexture: false, highContrast: false },
  };
}

/** A fresh record of a book with every setting at its default. */
export function defaultBookSettings(): BookSettings {
  return {
    schemaVersion: 1,
    page: {
      sizePreset: "trade",
      width: 520,
      height: 780,
      margins: { top: 52, bottom: 52, inner: 66, outer: 50 },
      gutter: 18,
    },
    manuscript: { includeLooseScenes: false, chapterStartRule: "recto", sceneStartRule: "continuous" },
    typography: {
      bodyFont: "Georgia",
      bodySize: 16,
      lineHeight: 25.2,
      paragraphSpacing: 12,
      firstLineIndent: 0,
      alignment: "left",
      textColour: "#332b22",
      headingFont: "Georgia",
      headingSize: 25,
      headingWeight: 700,
      headingLetterSpacing: 0,
      headingAlignment: "left",
    },
    headers: {
      enabled: false,
      leftPage: "book-title",
      rightPage: "chapter-title",
      hideOnChapterOpening: true,
      hideOnIllustrationPages: true,
    },
    numbering: {
      enabled: true,
      position: "bottom-center",
      startAt: 1,
      hideOnChapterOpening: false,
      hideOnBlankPages: true,
      hideOnIllustrationPages: false,
    },
    theme: defaultBookTheme(),
    sceneBreak: { style: "ornament", ornamentId: "wickglass" },
  };
}
