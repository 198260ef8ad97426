import { describe, expect, it } from "vitest";
import { formatLastOpened } from "./formatLastOpened";

const now = new Date(2025, 5, 15, 9, 30); // 15 June 2025, local time

describe("formatLastOpened", () => {
  it.each([
    [undefined, "Date unknown"],
    ["not a date", "Date unknown"],
    [new Date(2025, 5, 15, 0, 1).toISOString(), "today"],
    [new Date(2025, 5, 16, 8, 0).toISOString(), "today"], // in the future: never below 0
    [new Date(2025, 5, 14, 23, 59).toISOString(), "yesterday"],
    [new Date(2025, 5, 13, 12, 0).toISOString(), "2 days ago"],
    [new Date(2025, 5, 9, 0, 0).toISOString(), "6 days ago"],
    [new Date(2025, 5, 8, 12, 0).toISOString(), "Jun 8"],
    [new Date(2024, 11, 31, 12, 0).toISOString(), "Dec 31, 2024"],
  ])("%s reads %j", (timestamp, expected) => {
    expect(formatLastOpened(timestamp, now, "en-US")).toBe(expected);
  });
});
