import { describe, expect, it } from "vitest";
import { formatNetChange, formatPlainNet, formatSessionDuration } from "./sessionDuration";

describe("formatSessionDuration", () => {
  it.each([
    [0, "1 minute"],
    [89_999, "1 minute"],
    [90_000, "2 minutes"],
    [59 * 60_000, "59 minutes"],
    [59 * 60_000 + 30_000, "1h 0m"],
    [121 * 60_000, "2h 1m"],
  ])("%i ms is %s", (ms, text) => {
    expect(formatSessionDuration(ms)).toBe(text);
  });
});

describe("net changes", () => {
  it.each([
    [0, "No change", "+0"],
    [100, "+100 words", "+100"],
    [-1234, `\u2212${(1234).toLocaleString()} words`, "-1234"],
  ])("%i reads %s closing and %s opening", (net, closing, opening) => {
    expect(formatNetChange(net)).toBe(closing);
    expect(formatPlainNet(net)).toBe(opening);
  });
});
