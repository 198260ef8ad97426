import { describe, expect, it } from "vitest";
import { IsoTimestamp, nowTimestamp, timestampAt } from "./timestamps";

describe("IsoTimestamp", () => {
  it.each<[string, boolean]>([
    ["2025-03-01T09:30:00.000Z", true],
    ["2024-02-29T09:30Z", true],
    ["2025-03-01T09:30:05Z", true],
    ["2025-03-01T09:30:05.123456789Z", true],
    ["2000-02-29T00:00:00Z", true],
    ["2025-12-31T23:59:59.999Z", true],
    ["2025-03-01T09:30:00+00:00", false],
    ["2025-03-01T09:30:00", false],
    ["2025-02-29T09:30:00Z", false],
    ["1900-02-29T00:00Z", false],
    ["2025-04-31T00:00Z", false],
    ["2025-13-01T00:00Z", false],
    ["2025-00-10T00:00Z", false],
    ["2025-03-00T00:00Z", false],
    ["2025-03-01T24:00Z", false],
    ["2025-03-01T09:60Z", false],
    ["2025-03-01T09:30:60Z", false],
    ["2025-03-01T09:30.5Z", false],
    ["2025-03-01t09:30Z", false],
    ["2025-03-01 09:30Z", false],
    ["2025-03-01T09:30:00.Z", false],
    ["2024-02-29T23:59:59.999Z", true],
    ["2025-02-29T09:30:00.000Z", false],
    ["2025-04-31T09:30:00.000Z", false],
    ["2025-03-01T24:00:00.000Z", false],
    ["2025-03-01T09:30:60.000Z", false],
    ["2025-03-01T09:30:00.000z", false],
    ["2025-03-01T09:30:00,000Z", false],
    ["2025-03-01T09:3a:00.000Z", false],
    ["2025-03-01T09:30:00.0000Z", true],
    ["", false],
  ])("%s passes: %s", (value, passes) => {
    expect(IsoTimestamp.safeParse(value).success).toBe(passes);
  });

  it("writes the current time with milliseconds and Z", () => {
    expect(nowTimestamp()).toMatch(/^\d{4}-\d{2}-\d{2}T\d{2}:\d{2}:\d{2}\.\d{3}Z$/);
  });

  it("writes any instant as toISOString does, in and across hours", () => {
    const instants = [
      Date.UTC(2026, 11, 18, 9, 59, 59, 999),
      Date.UTC(2026, 11, 18, 10, 0, 0, 0),
      Date.UTC(2026, 11, 18, 10, 0, 0, 7),
      Date.UTC(2026, 11, 18, 9, 30, 5, 120),
      Date.UTC(2024, 1, 29, 23, 59, 59, 999),
      Date.UTC(2024, 2, 1, 0, 0, 0, 0),
      0,
      -1,
      Date.UTC(1969, 6, 20, 20, 17, 40, 5),
    ];
    for (const ms of instants) expect(timestampAt(ms)).toBe(new Date(ms).toISOString());
  });
});
