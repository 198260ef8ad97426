// The question asked before a world record is deleted, naming what refers to it.

/** One book layout directive that shows the record. */
export type BookUsageLine = { role: string; displayName: string };

/**
 * "{name} is referenced by {n} scene(s), {m} record(s), and {k} book layout(s).", then
 * one "• {role}: {displayName}" line per layout usage after a blank line when there
 * are any, then a blank line and "Delete and remove all links?".
 */
export function deletionQuestion(name: string, scenes: number, records: number, layouts: readonly BookUsageLine[]): string {
  const counts = `${name} is referenced by ${scenes} scene(s), ${records} record(s), and ${layouts.length} book layout(s).`;
  const lines = layouts.map((usage) => `• ${usage.role}: ${usage.displayName}`);
  return [counts, ...(lines.length > 0 ? [lines.join("\n")] : []), "Delete and remove all links?"].join("\n\n");
}
