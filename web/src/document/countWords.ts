// Word counting: the one rule behind every word total. Versioned so that a
// challenge keeps counting by the rule it started with.
import { extractPlainText } from "./plainText";
import type { RichTextNode } from "./richTextNode";
import { changedRanges, sharesAnEnd } from "./changedRanges";

export const supportedTokenizerVersions = [1, 2] as const;
export type TokenizerVersion = (typeof supportedTokenizerVersions)[number];

/** The version used for scene statistics, exports and new challenges. */
export const currentTokenizerVersion: TokenizerVersion = 2;

/** A letter or number, then letters, numbers, marks, or an apostrophe joining two. */
export const wordPatternV1 = /[\p{L}\p{N}](?:[\p{L}\p{N}\p{M}]|['’](?=[\p{L}\p{N}]))*/gu;
/** As version 1, and hyphen-minus, hyphen and non-breaking hyphen also join. */
export const wordPatternV2 = /[\p{L}\p{N}](?:[\p{L}\p{N}\p{M}]|['’\-‐‑](?=[\p{L}\p{N}]))*/gu;

// Scanners of this module's own, so that callers sharing an exported pattern never see
// its lastIndex move. Made once: a new one for every count cost about 20 µs a key.
const scannerOf = (pattern: RegExp) => new RegExp(pattern.source, pattern.flags);
const kScanners: Record<TokenizerVersion, RegExp> = { 1: scannerOf(wordPatternV1), 2: scannerOf(wordPatternV2) };

function isTokenizerVersion(version: unknown): version is TokenizerVersion {
  return (supportedTokenizerVersions as readonly unknown[]).includes(version);
}

/** The number of matches of `scanner` (a global pattern) in `text`, scanning from the start. */
function countMatches(scanner: RegExp, text: string): number {
  scanner.lastIndex = 0;
  let count = 0;
  // test, not exec: it moves on just the same without building a match for every word.
  while (scanner.test(text)) count++;
  return count;
}

// Counts of a document's top-level blocks, by the block's object: records are replaced,
// never changed in place, and the editor reports an unchanged block as the same object,
// so a key press recounts only the block it changed.
type BlockCounts = { endsInLineFeed: boolean; text?: string; words: Partial<Record<TokenizerVersion, number>> };
const blockCounts = new WeakMap<RichTextNode, BlockCounts>();

function countsOf(block: RichTextNode): BlockCounts {
  // Anything but a node (in a document no validator has seen) adds no text, as the walk reads it.
  if (typeof block !== "object" || block === null) return { endsInLineFeed: false, text: "", words: {} };
  let counts = blockCounts.get(block);
  if (counts === undefined) {
    const text = extractPlainText(block);
    const endsInLineFeed = text.endsWith("\n");
    // Only a block that runs on into the next keeps its text, to be counted together with it.
    counts = { endsInLineFeed, ...(endsInLineFeed ? {} : { text }), words: {} };
    blockCounts.set(block, counts);
  }
  return counts;
}

function wordsOfBlock(block: RichTextNode, version: TokenizerVersion): number {
  const counts = countsOf(block);
  return (counts.words[version] ??= countMatches(kScanners[version], counts.text ?? extractPlainText(block)));
}

/**
 * The words of the root's text, summed over runs of its blocks: no word and no joining
 * look-ahead passes a line feed, so the text's count is the sum of the counts of its
 * pieces cut after each line feed. Blocks that end without one (a code block, a scene
 * break) are counted together with the blocks up to the next line feed.
 */
function countRuns(blocks: readonly RichTextNode[], from: number, to: number, version: TokenizerVersion): number {
  let total = 0;
  let runOn: string[] = [];
  for (let i = from; i < to; i++) {
    const block = blocks[i]!;
    const counts = countsOf(block);
    if (runOn.length === 0 && counts.endsInLineFeed) {
      total += wordsOfBlock(block, version);
      continue;
    }
    runOn.push(counts.text ?? extractPlainText(block));
    if (counts.endsInLineFeed) {
      total += countMatches(kScanners[version], runOn.join(""));
      runOn = [];
    }
  }
  return runOn.length === 0 ? total : total + countMatches(kScanners[version], runOn.join(""));
}

/** The first end at or after `to` that closes a run, for a stretch that starts a run at `from`. */
function runEnd(blocks: readonly RichTextNode[], from: number, to: number): number {
  let end = to;
  while (end > from && end < blocks.length && !countsOf(blocks[end - 1]!).endsInLineFeed) end++;
  return end;
}

// The blocks counted last under each version, with their total. The editor counts each
// version of its document in turn: the total is carried over, less the runs of the
// blocks replaced and plus those of their replacements, so that a key press costs what
// it changed and not a look-up for every block of a long scene.
type Counted = { blocks: readonly RichTextNode[]; total: number };
const lastCounted: Partial<Record<TokenizerVersion, Counted>> = {};

/** `blocks`' words from the count of `last`, which shares blocks with it at one end or both. */
function carriedOver(last: Counted, blocks: readonly RichTextNode[], version: TokenizerVersion): number {
  const changed = changedRanges(last.blocks, blocks);
  // Widened to whole runs: back to the start of the first changed block's run (the
  // blocks before it are the same in both lists), then on through the blocks both
  // lists share at their ends until the run of each list's last changed block closes.
  let from = changed.after.from;
  while (from > 0 && !countsOf(blocks[from - 1]!).endsInLineFeed) from--;
  const more = Math.max(
    runEnd(last.blocks, from, changed.before.to) - changed.before.to,
    runEnd(blocks, from, changed.after.to) - changed.after.to,
  );
  return last.total - countRuns(last.blocks, from, changed.before.to + more, version) + countRuns(blocks, from, changed.after.to + more, version);
}

function countBlocks(blocks: readonly RichTextNode[], version: TokenizerVersion): number {
  const last = lastCounted[version];
  // Another document shares neither end with the last one counted: it is counted whole.
  const shared = last !== undefined && sharesAnEnd(last.blocks, blocks);
  const total = shared ? carriedOver(last, blocks, version) : countRuns(blocks, 0, blocks.length, version);
  lastCounted[version] = { blocks, total };
  return total;
}

/** Nodes whose own text comes before their children's: counted whole. */
const kNodesWithOwnText = new Set(["text", "hardBreak"]);

/**
 * The number of words in `document` under tokenizer `version` (1 or 2, default 2).
 * Throws an Error "Unsupported manuscript tokenizer version: {version}" for any other
 * version, before counting anything.
 */
export function countWords(document: RichTextNode, version: number = currentTokenizerVersion): number {
  if (!isTokenizerVersion(version)) {
    throw new Error(`Unsupported manuscript tokenizer version: ${String(version)}`);
  }
  const blocks = document.content;
  if (!Array.isArray(blocks) || kNodesWithOwnText.has(document.type)) {
    return countMatches(kScanners[version], extractPlainText(document));
  }
  // The root's own line feed, if its type adds one, comes last and joins nothing.
  return countBlocks(blocks, version);
}

/** The words of a scene's document under the current tokenizer. */
export function countSceneWords(document: RichTextNode): number {
  return countWords(document, currentTokenizerVersion);
}
