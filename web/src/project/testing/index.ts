// Test-only door of project/: variants of a record for tests that compare a fast
// reader with its schema. Never imported by the page.

/** Every path to a value inside `value`, objects and lists alike. */
function paths(value: unknown, at: Array<string | number> = []): Array<Array<string | number>> {
  if (value === null || typeof value !== "object") return [at];
  const keys = Array.isArray(value) ? value.map((_, index) => index) : Object.keys(value);
  return [at, ...keys.flatMap((key) => paths((value as Record<string | number, unknown>)[key], [...at, key]))];
}

function edited(
  base: Record<string, unknown>,
  path: Array<string | number>,
  change: (holder: Record<string | number, unknown>, key: string | number) => void,
) {
  const copy = structuredClone(base);
  let holder = copy as Record<string | number, unknown>;
  for (const key of path.slice(0, -1)) holder = holder[key] as Record<string | number, unknown>;
  change(holder, path.at(-1)!);
  return copy;
}

/**
 * `base`, then `base` with one value deleted, replaced by each of `replacements` or
 * given an unknown neighbour, at every place in it.
 */
export function recordVariants(base: Record<string, unknown>, replacements: readonly unknown[]): unknown[] {
  const out: unknown[] = [structuredClone(base)];
  for (const path of paths(base)) {
    if (path.length === 0) continue;
    out.push(edited(base, path, (holder, key) => void (Array.isArray(holder) ? holder.splice(Number(key), 1) : delete holder[key])));
    for (const value of replacements) out.push(edited(base, path, (holder, key) => void (holder[key] = value)));
    out.push(
      edited(base, [...path.slice(0, -1), "extra"], (holder, key) => void (Array.isArray(holder) ? holder.push(1) : (holder[key] = 1))),
    );
  }
  return out;
}

/** What `read` gives: its value, or the message it throws. */
export function outcome(read: () => unknown): { value: unknown } | { error: string } {
  try {
    return { value: read() };
  } catch (cause) {
    return { error: (cause as Error).message };
  }
}
