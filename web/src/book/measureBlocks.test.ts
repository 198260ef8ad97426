import { describe, expect, it } from "vitest";
import { lineEndsOf } from "./index";

/** Reading every candidate: a line ends where the next candidate reaches lower. */
function linearEnds(candidates: number[], bottoms: number[]): number[] {
  const ends: number[] = [];
  bottoms.forEach((bottom, index) => {
    const next = bottoms[index + 1];
    if (next === undefined || next > bottom + 1) ends.push(candidates[index]!);
  });
  return ends;
}

/** Candidates 1…n whose bottoms follow `lineLengths` (candidates per line), 25.2 px a line. */
function layoutOf(lineLengths: number[]) {
  const bottoms = lineLengths.flatMap((length, line) => Array.from({ length }, () => 25.2 * (line + 1) + 0.4 * (line % 2)));
  return { candidates: bottoms.map((_, index) => index + 1), bottoms };
}

describe("lineEndsOf", () => {
  it.each([
    [[1]],
    [[5]],
    [[12, 12, 12]],
    [[3, 14, 1, 9, 30, 2]],
    [[1, 1, 1, 1]],
    [[40, 7]],
  ])("finds the ends of lines of %j candidates as reading every one would", async (lineLengths) => {
    const { candidates, bottoms } = layoutOf(lineLengths);
    const read: number[] = [];
    const ends = await lineEndsOf(candidates, async (index) => (read.push(index), bottoms[index]!));
    expect(ends).toEqual(linearEnds(candidates, bottoms));
  });

  it("reads far fewer candidates than there are on lines of even length", async () => {
    const { candidates, bottoms } = layoutOf(Array.from({ length: 30 }, (_, line) => 11 + (line % 3)));
    let reads = 0;
    await lineEndsOf(candidates, async (index) => (reads++, bottoms[index]!));
    expect(reads).toBeLessThan(candidates.length / 2);
  });

  it("stops at once when a reading says the run is superseded", async () => {
    const { candidates, bottoms } = layoutOf([12, 12]);
    let reads = 0;
    expect(await lineEndsOf(candidates, async (index) => (++reads > 3 ? null : bottoms[index]!))).toBeNull();
    expect(reads).toBe(4);
  });
});
