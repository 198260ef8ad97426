// Imported fonts registered with the page: one @font-face rule per family id, added
// once and never taken back while the page lives.
import { fileProtocolAddress } from "../../app";

type FontToRegister = { assetPath?: string; familyId?: string };

/** The family ids for which the page holds a font-face rule. */
export const registeredFontFamilies = new Set<string>();

const kFamilyId = /^ebbet-hand-[a-z0-9-]+$/;

/**
 * Whether `assetPath` names a plain file directly in the project's font folder: no
 * further folder, no "." or "..", no separator of either kind, no control character.
 * Only such a path reaches the style sheet.
 */
export function isPlainFontPath(assetPath: string): boolean {
  const name = assetPath.startsWith("assets/fonts/") ? assetPath.slice("assets/fonts/".length) : null;
  // eslint-disable-next-line no-control-regex -- control characters are what it refuses
  return name !== null && name !== "." && name !== ".." && /^[^/\\\u0000-\u001f\u007f]+$/.test(name);
}

/** `text` as the inside of a single-quoted CSS string. */
export function cssStringContent(text: string): string {
  // eslint-disable-next-line no-control-regex -- control characters are what it escapes
  return text.replace(/[\\'"\u0000-\u001f\u007f]/g, (character) => `\\${character.codePointAt(0)!.toString(16)} `);
}

/**
 * Adds the page's @font-face rule for `font`, its file addressed by `addressOf`
 * (the host's file address of an absolute path) under the project `root`. Nothing,
 * and false, when the font lacks a path or family id, the family is registered, or
 * the path or id is not of the plain forms an import makes. True when added.
 */
export function registerFontFace(
  font: FontToRegister,
  root: string,
  addressOf: (path: string) => string = fileProtocolAddress,
): boolean {
  const { assetPath, familyId } = font;
  if (!assetPath || !familyId || registeredFontFamilies.has(familyId)) return false;
  if (!kFamilyId.test(familyId) || !isPlainFontPath(assetPath)) return false;
  const address = addressOf(`${root}/${assetPath}`);
  const format = assetPath.toLowerCase().endsWith(".otf") ? "opentype" : "truetype";
  const style = document.createElement("style");
  style.dataset.ebbetFont = familyId;
  style.textContent = `@font-face{font-family:'${familyId}';src:url('${cssStringContent(address)}') format('${format}');font-display:swap;}`;
  document.head.appendChild(style);
  registeredFontFamilies.add(familyId);
  return true;
}
