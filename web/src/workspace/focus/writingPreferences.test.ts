import { describe, expect, it } from "vitest";
import {
  defaultWritingPreferences,
  kWritingPreferencesKey,
  loadWritingPreferences,
  saveWritingPreferences,
} from "./writingPreferences";

function memoryStorage(initial?: string) {
  const values = new Map<string, string>();
  if (initial !== undefined) values.set(kWritingPreferencesKey, initial);
  return {
    values,
    getItem: (key: string) => values.get(key) ?? null,
    setItem: (key: string, value: string) => void values.set(key, value),
  };
}

describe("loadWritingPreferences", () => {
  it.each([
    ["nothing stored", undefined],
    ["text that is not JSON", "{not json"],
    ["a JSON array", "[1,2]"],
    ["JSON null", "null"],
    ["a JSON number", "7"],
  ])("gives the defaults for %s", (_name, stored) => {
    expect(loadWritingPreferences(memoryStorage(stored))).toEqual(defaultWritingPreferences());
  });

  it("lets stored keys win, keeps unknown ones and takes values without range tests", () => {
    const stored = JSON.stringify({ darkness: 3, focusLevel: "paragraph", laterKey: [1] });
    expect(loadWritingPreferences(memoryStorage(stored))).toEqual({
      ...defaultWritingPreferences(),
      darkness: 3,
      focusLevel: "paragraph",
      laterKey: [1],
    });
  });

  it("reads a stored ambientSound true as false", () => {
    expect(loadWritingPreferences(memoryStorage('{"ambientSound":true}')).ambientSound).toBe(false);
  });

  it("gives the defaults when storage cannot be read", () => {
    const refusing = { getItem: () => { throw new Error("denied"); }, setItem: () => undefined };
    expect(loadWritingPreferences(refusing)).toEqual(defaultWritingPreferences());
  });
});

describe("saveWritingPreferences", () => {
  it("stores the whole record as JSON text", () => {
    const storage = memoryStorage();
    const preferences = { ...defaultWritingPreferences(), warmth: 0.4 };
    saveWritingPreferences(preferences, storage);
    expect(JSON.parse(storage.values.get(kWritingPreferencesKey) ?? "")).toEqual(preferences);
  });

  it("ignores a storage that refuses", () => {
    const refusing = { getItem: () => null, setItem: () => { throw new Error("full"); } };
    expect(() => saveWritingPreferences(defaultWritingPreferences(), refusing)).not.toThrow();
  });
});
