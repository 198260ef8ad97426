// The parts of the book settings' theme that the workspace reads before the book
// design has its own schema: the handwriting font and the two accessibility switches.
// Everything else in the record is kept exactly as read.
import { z } from "zod";
import type { HeldRecord } from "../../project";

export const HandwritingFont = z.object({
  enabled: z.boolean().default(true),
  assetPath: z.string().regex(/^assets\/fonts\/[^/]+$/),
  originalFilename: z.string().min(1).max(255),
  displayName: z.string().min(1).max(255),
  familyId: z.string().regex(/^ebbet-hand-[a-z0-9-]+$/),
});
export type HandwritingFont = z.infer<typeof HandwritingFont>;

export type BookTheme = {
  handwrittenTextFont?: HandwritingFont;
  highContrast: boolean;
  disableTexture: boolean;
};

type JsonObject = Record<string, unknown>;

const asObject = (value: unknown): JsonObject | null =>
  typeof value === "object" && value !== null && !Array.isArray(value) ? (value as JsonObject) : null;

/**
 * The theme of a held book-settings record. An absent record is the default theme
 * (no font, both switches off); a font entry that does not pass its rules counts as
 * no font, and a switch that is not true counts as off.
 */
export function readBookTheme(record: HeldRecord): BookTheme {
  const theme = asObject(record.state === "read" ? asObject(record.json)?.theme : undefined) ?? {};
  const accessibility = asObject(theme.accessibility) ?? {};
  const font = HandwritingFont.safeParse(theme.handwrittenTextFont);
  return {
    ...(font.success ? { handwrittenTextFont: font.data } : {}),
    highContrast: accessibility.highContrast === true,
    disableTexture: accessibility.disableTexture === true,
  };
}

/**
 * The record with the theme's handwriting font set to `font`, or removed when
 * `font` is undefined; every other key stays as read. An absent record becomes one
 * holding only the theme's font.
 */
export function withHandwritingFont(record: HeldRecord, font: HandwritingFont | undefined): HeldRecord {
  const json = (record.state === "read" ? asObject(record.json) : null) ?? {};
  const theme: JsonObject = { ...(asObject(json.theme) ?? {}) };
  if (font === undefined) delete theme.handwrittenTextFont;
  else theme.handwrittenTextFont = font;
  return { state: "read", json: { ...json, theme } };
}

/** The family id in use: none while either accessibility switch is on, or without an enabled font. */
export function activeHandwritingFamily(theme: BookTheme): string | null {
  if (theme.disableTexture || theme.highContrast) return null;
  const font = theme.handwrittenTextFont;
  if (font === undefined || !font.enabled) return null;
  return font.familyId;
}
