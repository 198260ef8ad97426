// Replacing one value of a large map without copying it: the project's scenes are
// replaced one at a time on every key press, and copying a 20,000-entry Map costs
// milliseconds each time.

/** Distinct replaced keys an overlay holds before it is folded into a plain Map. */
const kMaxOverlaid = 32;

/**
 * A read-only Map: `base` with the values of some of its keys replaced. It reads,
 * iterates and sizes as the Map it stands for (in `base`'s order); it cannot be
 * changed in place, so that a graph's maps stay the immutable values the store and
 * its change marks expect. Copy it (`new Map(overlay)`) to change it.
 */
class OverlayMap<K, V> extends Map<K, V> {
  readonly #base: ReadonlyMap<K, V>;
  readonly #replaced: ReadonlyMap<K, V>;

  constructor(base: ReadonlyMap<K, V>, replaced: ReadonlyMap<K, V>) {
    super();
    this.#base = base;
    this.#replaced = replaced;
  }

  /** The replacements kept, for the next overlay of the same base. */
  layers(): [ReadonlyMap<K, V>, ReadonlyMap<K, V>] {
    return [this.#base, this.#replaced];
  }

  override get size(): number {
    return this.#base.size;
  }
  override get(key: K): V | undefined {
    return this.#replaced.has(key) ? this.#replaced.get(key) : this.#base.get(key);
  }
  override has(key: K): boolean {
    return this.#base.has(key);
  }
  override keys(): MapIterator<K> {
    return this.#base.keys();
  }
  override *values(): MapIterator<V> {
    for (const [, value] of this.entries()) yield value;
  }
  override *entries(): MapIterator<[K, V]> {
    for (const [key, value] of this.#base) yield [key, this.#replaced.has(key) ? this.#replaced.get(key)! : value];
  }
  override [Symbol.iterator](): MapIterator<[K, V]> {
    return this.entries();
  }
  override forEach(callback: (value: V, key: K, map: Map<K, V>) => void, thisArg?: unknown): void {
    for (const [key, value] of this.entries()) callback.call(thisArg, value, key, this);
  }
  override set(): this {
    throw new TypeError("A graph's map cannot be changed in place; copy it first");
  }
  override delete(): boolean {
    throw new TypeError("A graph's map cannot be changed in place; copy it first");
  }
  override clear(): void {
    throw new TypeError("A graph's map cannot be changed in place; copy it first");
  }
}

/**
 * `map` with the value under `key` replaced by `value`, as a new Map that leaves
 * `map` as it was. A key `map` does not hold is added at the end (by a copy).
 * Replacing costs the number of keys replaced since the last copy, at most
 * `kMaxOverlaid`, not the size of the map.
 */
export function withEntry<K, V>(map: ReadonlyMap<K, V>, key: K, value: V): Map<K, V> {
  if (!map.has(key)) return new Map(map).set(key, value);
  const [base, replaced] = map instanceof OverlayMap ? (map as OverlayMap<K, V>).layers() : [map, new Map<K, V>()];
  if (replaced.size >= kMaxOverlaid && !replaced.has(key)) return new Map(map).set(key, value);
  return new OverlayMap(base, new Map(replaced).set(key, value));
}

/**
 * The keys whose values `after` may hold apart from `before`, when `after` was made
 * from `before` by `withEntry` without a copy between them (both share one base);
 * undefined when that cannot be told, and then any key may differ. Both maps hold
 * the same keys whenever the answer is defined.
 */
export function replacedKeys<K, V>(before: ReadonlyMap<K, V>, after: ReadonlyMap<K, V>): readonly K[] | undefined {
  if (before === after) return [];
  if (!(after instanceof OverlayMap)) return undefined;
  const [base, replaced] = (after as OverlayMap<K, V>).layers();
  if (before === base) return Array.from(replaced.keys());
  if (!(before instanceof OverlayMap)) return undefined;
  const [beforeBase, beforeReplaced] = (before as OverlayMap<K, V>).layers();
  return beforeBase === base ? Array.from(new Set([...beforeReplaced.keys(), ...replaced.keys()])) : undefined;
}
