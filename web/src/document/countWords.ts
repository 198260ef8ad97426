// Word counting: the one rule behind every word total. Versioned so that a
// challenge keeps counting by the rule it started with.
import { extractPlainText } from "./plainText";
import type { RichTextNode } from "./richTextNode";

export const supportedTokenizerVersions = [1, 2] as const;
export type TokenizerVersion = (typeof supportedTokenizerVersions)[number];

/** The version used for scene statistics, exports and new challenges. */
export const currentTokenizerVersion: TokenizerVersion = 2;

/** A letter or number, then letters, numbers, marks, or an apostrophe joining two. */
export const wordPatternV1 = /[\p{L}\p{N}](?:[\p{L}\p{N}\p{M}]|['’](?=[\p{L}\p{N}]))*/gu;
/** As version 1, and hyphen-minus, hyphen and non-breaking hyphen also join. */
export const wordPatternV2 = /[\p{L}\p{N}](?:[\p{L}\p{N}\p{M}]|['’\-‐‑](?=[\p{L}\p{N}]))*/gu;

const kPatterns: Record<TokenizerVersion, RegExp> = { 1: wordPatternV1, 2: wordPatternV2 };

function isTokenizerVersion(version: unknown): version is TokenizerVersion {
  return (supportedTokenizerVersions as readonly unknown[]).includes(version);
}

/** The number of matches of `pattern` in `text`, scanning from the start. */
function countMatches(pattern: RegExp, text: string): number {
  // A copy, so that callers sharing the exported pattern never see its lastIndex move.
  const scanner = new RegExp(pattern.source, pattern.flags);
  let count = 0;
  while (scanner.exec(text) !== null) count++;
  return count;
}

/**
 * The number of words in `document` under tokenizer `version` (1 or 2, default 2).
 * Throws an Error "Unsupported manuscript tokenizer version: {version}" for any other
 * version, before counting anything.
 */
export function countWords(document: RichTextNode, version: number = currentTokenizerVersion): number {
  if (!isTokenizerVersion(version)) {
    throw new Error(`Unsupported manuscript tokenizer version: ${String(version)}`);
  }
  return countMatches(kPatterns[version], extractPlainText(document));
}

/** The words of a scene's document under the current tokenizer. */
export function countSceneWords(document: RichTextNode): number {
  return countWords(document, currentTokenizerVersion);
}
