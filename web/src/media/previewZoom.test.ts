import { describe, expect, it } from "vitest";
import { fitZoom, zoomIn, zoomLabel, zoomOut } from "./previewZoom";

describe("the preview's zoom", () => {
  it.each([
    [1, 1.25, 0.75],
    [3.9, 4, 3.65],
    [4, 4, 3.75],
    [0.3, 0.55, 0.1],
    [0.1, 0.35, 0.1],
  ])("from %f steps up to %f and down to %f", (zoom, up, down) => {
    expect(zoomIn(zoom)).toBeCloseTo(up, 10);
    expect(zoomOut(zoom)).toBeCloseTo(down, 10);
  });

  it.each<[number | undefined, number | undefined, number, number, string]>([
    [4000, 3000, 1920, 1080, "30%"],
    [800, 600, 1920, 1080, "100%"],
    [3600, 500, 1920, 1080, "50%"],
    [undefined, 9100, 1920, 1080, "10%"],
    [undefined, undefined, 1000, 1000, "83%"],
  ])("fits %s × %s into %i × %i at %s", (width, height, windowWidth, windowHeight, label) => {
    expect(zoomLabel(fitZoom(width, height, windowWidth, windowHeight))).toBe(label);
  });
});
