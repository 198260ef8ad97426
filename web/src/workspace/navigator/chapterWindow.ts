// Which chapters of the navigator are drawn: those in or near the panel's view. A long
// novel's navigator holds thousands of rows, and every one of them kept in the page
// costs each frame a little (selection upkeep, layerizing, the lifecycle's walks), so
// a key typed in the editor would pay for rows nobody sees.

/** Height of a chapter not drawn yet, per row (its own and each shown scene's). */
export const kEstimatedRowHeight = 39;

/** What a chapter measured when it was last drawn, and with how many rows. */
export type MeasuredChapter = { rows: number; height: number };

/**
 * The height of each block: as last measured while it had the same rows, else the
 * mean measured height of blocks with as many rows, else its rows at the mean
 * measured row height (`kEstimatedRowHeight` before any measure).
 */
export function chapterHeights(
  rows: readonly number[],
  ids: readonly string[],
  measured: ReadonlyMap<string, MeasuredChapter>,
): number[] {
  let measuredRows = 0;
  let measuredHeight = 0;
  const byRows = new Map<number, { height: number; count: number }>();
  for (const entry of measured.values()) {
    measuredRows += entry.rows;
    measuredHeight += entry.height;
    const same = byRows.get(entry.rows) ?? { height: 0, count: 0 };
    byRows.set(entry.rows, { height: same.height + entry.height, count: same.count + 1 });
  }
  const perRow = measuredRows > 0 ? measuredHeight / measuredRows : kEstimatedRowHeight;
  return ids.map((id, i) => {
    const count = rows[i] ?? 1;
    const entry = measured.get(id);
    if (entry !== undefined && entry.rows === count) return entry.height;
    const alike = byRows.get(count);
    return alike === undefined ? count * perRow : alike.height / alike.count;
  });
}

/**
 * The chapters `[first, end)` that overlap `[top, bottom)`, offsets measured from the
 * top of the first chapter, with `gap` between two chapters. `end` is at least
 * `first`; both are `heights.length` when every chapter lies above `top`.
 */
export function chaptersInView(heights: readonly number[], gap: number, top: number, bottom: number): { first: number; end: number } {
  let first = -1;
  let offset = 0;
  for (const [i, height] of heights.entries()) {
    if (offset >= bottom) return { first: first < 0 ? i : first, end: i };
    if (first < 0 && offset + height > top) first = i;
    offset += height + gap;
  }
  return { first: first < 0 ? heights.length : first, end: heights.length };
}
