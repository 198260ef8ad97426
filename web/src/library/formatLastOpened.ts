// How long ago a book was last opened, in the library's words.

const kDayMs = 86_400_000;

function localMidnight(date: Date): number {
  return new Date(date.getFullYear(), date.getMonth(), date.getDate()).getTime();
}

/**
 * "Date unknown" for an absent or unparsable time; else by whole days between the
 * local midnights of `now` and the time (never below 0): "today", "yesterday",
 * "{n} days ago" up to 6, then the locale's short date with abbreviated month, the
 * year only when it is not the current one.
 */
export function formatLastOpened(timestamp: string | undefined, now: Date = new Date(), locale?: string): string {
  if (timestamp === undefined) return "Date unknown";
  const time = Date.parse(timestamp);
  if (Number.isNaN(time)) return "Date unknown";
  const date = new Date(time);
  const days = Math.max(0, Math.round((localMidnight(now) - localMidnight(date)) / kDayMs));
  if (days === 0) return "today";
  if (days === 1) return "yesterday";
  if (days <= 6) return `${days} days ago`;
  const sameYear = date.getFullYear() === now.getFullYear();
  return date.toLocaleDateString(locale, { month: "short", day: "numeric", ...(sameYear ? {} : { year: "numeric" }) });
}
