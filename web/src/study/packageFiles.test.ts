import { describe, expect, it } from "vitest";
import { PackageHotspotsFile, PackagePath, PackageRegion } from ".";

describe("PackagePath", () => {
  it.each([
    ["images/day.webp", true],
    ["./images/day.webp", true],
    ["day..webp", true],
    ["", false],
    ["images\\day.webp", false],
    ["/images/day.webp", false],
    ["file:day.webp", false],
    ["C:day.webp", false],
    ["https://example.invalid/day.webp", false],
    ["../day.webp", false],
    ["images/../../day.webp", false],
    ["images/..", false],
  ])("%j is safe: %s", (path, safe) => {
    const parsed = PackagePath.safeParse(path);
    expect(parsed.success).toBe(safe);
    if (!parsed.success) expect(parsed.error.issues[0]?.message).toBe("Path must be safe and package-relative");
  });
});

describe("the package files", () => {
  const region = { id: "r", type: "candleFlame", bounds: { x: 0.1, y: 0.1, width: 0.1, height: 0.1 } };

  it.each<[string, Record<string, unknown>, boolean]>([
    ["a plain region", {}, true],
    ["an unknown type", { type: "sparkle" }, false],
    ["three outline points", { points: [{ x: 0, y: 0 }, { x: 1, y: 0 }, { x: 1, y: 1 }] }, false],
    ["a playback rate of 1.15", { playbackRate: 1.15 }, true],
    ["a playback rate of 1.2", { playbackRate: 1.2 }, false],
    ["muted false", { muted: false }, false],
    ["a label of 161 characters", { accessibleLabel: "a".repeat(161) }, false],
    ["a layer of 21", { zIndex: 21 }, false],
    ["an animation outside the package", { animation: "../fire.webm" }, false],
    ["a glow radius of 0.0005", { glow: { enabled: true, radius: 0.0005, intensity: 0.5 } }, false],
  ])("reads %s: %s", (_name, extra, readable) => {
    expect(PackageRegion.safeParse({ ...region, ...extra }).success).toBe(readable);
  });

  it.each<[string, unknown, boolean]>([
    ["version 1", { schemaVersion: 1, hotspots: [] }, true],
    ["version 2", { schemaVersion: 2, hotspots: [] }, false],
    ["a hotspot of width 0", { schemaVersion: 1, hotspots: [{ id: "a", label: "A", bounds: { x: 0, y: 0, width: 0, height: 0.1 } }] }, false],
  ])("reads a hotspots file of %s: %s", (_name, file, readable) => {
    expect(PackageHotspotsFile.safeParse(file).success).toBe(readable);
  });
});
