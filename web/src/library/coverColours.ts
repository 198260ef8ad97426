// A book's colours on the library shelf, fixed by its path and title so that the same
// book always looks the same.
import type { RecentProject } from "./recentProjects";

/** Six cover and spine pairs, in order. */
export const coverPalette = [
  { cover: "#174844", spine: "#102f2d" },
  { cover: "#5a3425", spine: "#382017" },
  { cover: "#253854", spine: "#17243a" },
  { cover: "#31452f", spine: "#1e2d1e" },
  { cover: "#643337", spine: "#422125" },
  { cover: "#51394f", spine: "#342533" },
] as const;

/** 32-bit FNV-1a over each code point's first UTF-16 unit. */
export function fnv1a(text: string): number {
  let hash = 2166136261;
  for (const character of text) {
    hash ^= character.charCodeAt(0);
    hash = Math.imul(hash, 16777619) >>> 0;
  }
  return hash >>> 0;
}

/** The palette pair at the hash of "{path}|{title}" modulo 6. */
export function coverColours(entry: Pick<RecentProject, "path" | "title">): (typeof coverPalette)[number] {
  return coverPalette[fnv1a(`${entry.path}|${entry.title}`) % coverPalette.length]!;
}
