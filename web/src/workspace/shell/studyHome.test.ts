import { describe, expect, it } from "vitest";
import { kStudyHomeKey, readStudyHome, writeStudyHome } from "./studyHome";

function storage(value?: string) {
  const data = new Map<string, string>(value === undefined ? [] : [[kStudyHomeKey, value]]);
  return { data, getItem: (k: string) => data.get(k) ?? null, setItem: (k: string, v: string) => void data.set(k, v) };
}

describe("the Study-home flag", () => {
  it.each([
    [undefined, false],
    ["true", true],
    ["false", false],
    ["TRUE", false],
    ["1", false],
  ])("stored %j reads as %s", (stored, expected) => {
    expect(readStudyHome(storage(stored))).toBe(expected);
  });

  it("is stored as the text true or false", () => {
    const store = storage();
    writeStudyHome(true, store);
    expect(store.data.get(kStudyHomeKey)).toBe("true");
    writeStudyHome(false, store);
    expect(store.data.get(kStudyHomeKey)).toBe("false");
  });

  it("survives a storage that refuses", () => {
    const refusing = { getItem: () => { throw new Error("denied"); }, setItem: () => { throw new Error("full"); } };
    expect(readStudyHome(refusing)).toBe(false);
    expect(() => writeStudyHome(true, refusing)).not.toThrow();
  });
});
