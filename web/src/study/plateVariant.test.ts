import { describe, expect, it } from "vitest";
import { kStudyVariantKey, plateVariant } from "./plateVariant";

function storage(value?: string) {
  const data = new Map<string, string>(value === undefined ? [] : [[kStudyVariantKey, value]]);
  return { data, getItem: (k: string) => data.get(k) ?? null, setItem: (k: string, v: string) => void data.set(k, v) };
}

describe("the plate variant", () => {
  it.each(["quiet", "yacht"] as const)("keeps a stored %s", (stored) => {
    const store = storage(stored);
    expect(plateVariant(store, () => (stored === "quiet" ? 0.9 : 0.1))).toBe(stored);
  });

  it.each([
    [undefined, 0.1, "quiet"],
    ["night", 0.1, "quiet"],
    ["night", 0.5, "yacht"],
    ["", 0.99, "yacht"],
  ] as const)("draws afresh when the key holds %j (random %d gives %s) and stores it", (stored, random, expected) => {
    const store = storage(stored);
    expect(plateVariant(store, () => random)).toBe(expected);
    expect(store.data.get(kStudyVariantKey)).toBe(expected);
  });

  it("survives a storage that refuses", () => {
    const refusing = { getItem: () => { throw new Error("denied"); }, setItem: () => { throw new Error("full"); } };
    expect(plateVariant(refusing, () => 0.7)).toBe("yacht");
  });
});
