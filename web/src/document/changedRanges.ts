// What a document's block list shares with the one before it: an edit replaces the
// blocks it touches and keeps every other as the same object, so the lists match at
// both ends and differ only in a short stretch between.

/** A stretch of blocks, `from` (inclusive) to `to` (exclusive). */
export type BlockRange = { from: number; to: number };

/**
 * The stretches of `before` and `after` outside which both hold the same objects in
 * the same places, counted from each end: they start at the same index and end as
 * far from each list's end. Compares references only, never reads a block.
 */
export function changedRanges<T>(before: readonly T[], after: readonly T[]): { before: BlockRange; after: BlockRange } {
  const shorter = Math.min(before.length, after.length);
  let head = 0;
  while (head < shorter && before[head] === after[head]) head++;
  let tail = 0;
  while (tail < shorter - head && before[before.length - 1 - tail] === after[after.length - 1 - tail]) tail++;
  return { before: { from: head, to: before.length - tail }, after: { from: head, to: after.length - tail } };
}

/** Whether `after` starts or ends with the same object as `before`: whether anything is carried over from one to the other. */
export function sharesAnEnd<T>(before: readonly T[], after: readonly T[]): boolean {
  return before.length > 0 && after.length > 0 && (before[0] === after[0] || before.at(-1) === after.at(-1));
}
