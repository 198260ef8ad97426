import { describe, expect, it } from "vitest";
import { replacedKeys, withEntry } from "./overlayMap";

const plain = (size: number) => new Map(Array.from({ length: size }, (_, i) => [`k${i}`, i]));

describe("withEntry", () => {
  it.each([
    ["one key again and again", Array.from({ length: 50 }, (_, i) => ["k3", 100 + i] as const)],
    ["a few keys in turn", Array.from({ length: 20 }, (_, i) => [`k${i % 4}`, 100 + i] as const)],
    ["more keys than an overlay holds", Array.from({ length: 80 }, (_, i) => [`k${i}`, 100 + i] as const)],
    ["a key not there yet, then replaced", [["new", 1], ["k0", 7], ["new", 2]] as const],
  ])("reads, iterates and copies as a plain Map after %s", (_name, changes) => {
    const original = plain(100);
    const before = [...original];
    let map: Map<string, number> = original;
    const expected = new Map(original);
    const seen: Array<Map<string, number>> = [];
    for (const [key, value] of changes) {
      const previous = [...map];
      const next = withEntry(map, key, value);
      expect([...map]).toEqual(previous); // the map given stays as it was
      expected.set(key, value);
      map = next;
      seen.push(map);
    }
    expect(map.size).toBe(expected.size);
    expect([...map]).toEqual([...expected]);
    expect([...map.keys()]).toEqual([...expected.keys()]);
    expect([...map.values()]).toEqual([...expected.values()]);
    expect(Object.fromEntries(map)).toEqual(Object.fromEntries(expected));
    for (const key of expected.keys()) expect([map.has(key), map.get(key)]).toEqual([true, expected.get(key)]);
    expect(map.has("absent")).toBe(false);
    const visited: Array<[string, number]> = [];
    map.forEach((value, key) => visited.push([key, value]));
    expect(visited).toEqual([...expected]);
    expect(new Map(map)).toEqual(expected);
    expect([...original]).toEqual(before);
    expect(new Set(seen).size).toBe(seen.length);
  });

  it("refuses to be changed in place", () => {
    const map = withEntry(plain(3), "k1", 9);
    expect(() => map.set("k2", 1)).toThrow(TypeError);
    expect(() => map.delete("k2")).toThrow(TypeError);
    expect(() => map.clear()).toThrow(TypeError);
    expect(map.get("k2")).toBe(2);
  });
});

describe("replacedKeys", () => {
  // Every map of a chain of replacements against every later one: a key left out holds the same value in both.
  it.each([
    ["one key again and again", Array.from({ length: 10 }, () => "k3")],
    ["a few keys in turn", Array.from({ length: 12 }, (_, i) => `k${i % 4}`)],
    ["past what an overlay holds", Array.from({ length: 40 }, (_, i) => `k${i}`)],
  ])("leaves out only keys with the same value, after %s", (_name, keys) => {
    const chain: Array<ReadonlyMap<string, number>> = [plain(60)];
    keys.forEach((key, i) => chain.push(withEntry(chain.at(-1)!, key, 1000 + i)));
    let told = 0;
    chain.forEach((before, i) =>
      chain.slice(i).forEach((after) => {
        const changed = replacedKeys(before, after);
        if (changed === undefined) return;
        told++;
        for (const [key, value] of after) if (!changed.includes(key)) expect(before.get(key)).toBe(value);
      }),
    );
    expect(told).toBeGreaterThan(keys.length);
  });

  type Pair = (map: Map<string, number>) => [ReadonlyMap<string, number>, ReadonlyMap<string, number>];
  it.each<[string, Pair, string[] | undefined]>([
    ["a map and itself", (map) => [map, map], []],
    ["a plain map and its overlay", (map) => [map, withEntry(map, "k1", 5)], ["k1"]],
    [
      "two overlays of one base",
      (map) => [withEntry(map, "k1", 5), withEntry(withEntry(map, "k2", 6), "k1", 7)],
      ["k1", "k2"],
    ],
    ["a copy with a new key", (map) => [map, withEntry(map, "new", 5)], undefined],
    ["two unrelated maps", () => [plain(3), plain(3)], undefined],
    ["an overlay and a plain map", (map) => [withEntry(map, "k1", 5), map], undefined],
  ])("tells %s apart", (_name, pair, expected) => {
    const [before, after] = pair(plain(5));
    expect(replacedKeys(before, after)?.toSorted()).toEqual(expected);
  });
});
