// Records built from optional sources carry only the keys that have a value.

/** A copy of `record` without the keys whose value is undefined, in the same key order. */
export function withoutUndefined<T extends object>(record: T): T {
  return Object.fromEntries(Object.entries(record).filter(([, value]) => value !== undefined)) as T;
}
