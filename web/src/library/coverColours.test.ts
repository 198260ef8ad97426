import { describe, expect, it } from "vitest";
import { coverColours, coverPalette, fnv1a } from "./coverColours";

describe("fnv1a", () => {
  it.each([
    ["", 2166136261],
    ["a", 0xe40c292c],
    ["foobar", 0xbf9cf968],
  ])("hashes %j to the published FNV-1a value", (text, hash) => {
    expect(fnv1a(text)).toBe(hash);
  });

  it("takes one unit per code point, the first of a surrogate pair", () => {
    expect(fnv1a("😀")).toBe(fnv1a("\ud83d"));
  });
});

describe("coverColours", () => {
  it("depends on path and title only", () => {
    const a = coverColours({ path: "/books/one", title: "One" });
    expect(coverPalette).toContainEqual(a);
    expect(coverColours({ path: "/books/one", title: "One" })).toEqual(a);
    expect(coverColours({ path: "/books/one", title: "One" })).toBe(coverPalette[fnv1a("/books/one|One") % 6]);
  });

  it("changes with the title for some titles", () => {
    const colours = new Set(["A", "B", "C", "D", "E", "F", "G"].map((title) => coverColours({ path: "/p", title }).cover));
    expect(colours.size).toBeGreaterThan(1);
  });
});
