import { describe, expect, it } from "vitest";
import { fitRoomImage, roomPointAt, stageTransform } from "./roomFit";

const room = (fit: "cover" | "contain", focalPoint?: { x: number; y: number }) => ({
  imageWidth: 3840,
  imageHeight: 2160,
  fit,
  ...(focalPoint ? { focalPoint } : {}),
});

describe("fitRoomImage on a 16:9 room", () => {
  it.each([
    // frame, fit, focal point, rendered size, offsets
    ["2:1 cover, centre", [2000, 1000], "cover", undefined, [2000, 1125], [0, -62.5]],
    ["2:1 cover, focal top", [2000, 1000], "cover", { x: 0.5, y: 0 }, [2000, 1125], [0, 0]],
    ["2:1 cover, focal bottom", [2000, 1000], "cover", { x: 0.5, y: 1 }, [2000, 1125], [0, -125]],
    ["2:1 contain, centre", [2000, 1000], "contain", undefined, [1777.78, 1000], [111.11, 0]],
    ["2:1 contain, focal left", [2000, 1000], "contain", { x: 0, y: 0.5 }, [1777.78, 1000], [0, 0]],
    ["4:3 cover, focal right", [1600, 1200], "cover", { x: 1, y: 0.5 }, [2133.33, 1200], [-533.33, 0]],
    ["4:3 cover, focal left", [1600, 1200], "cover", { x: 0, y: 0.5 }, [2133.33, 1200], [0, 0]],
    ["4:3 contain, centre", [1600, 1200], "contain", undefined, [1600, 900], [0, 150]],
    ["portrait cover, centre", [900, 1600], "cover", undefined, [2844.44, 1600], [-972.22, 0]],
    ["portrait cover, focal past the end", [900, 1600], "cover", { x: 7, y: -3 }, [2844.44, 1600], [-1944.44, 0]],
    ["portrait contain, focal bottom", [900, 1600], "contain", { x: 0.5, y: 1 }, [900, 506.25], [0, 1093.75]],
    ["portrait contain, focal top", [900, 1600], "contain", { x: 0.5, y: 0 }, [900, 506.25], [0, 0]],
  ] as const)("%s", (_, [w, h], fit, focal, [rw, rh], [ox, oy]) => {
    const result = fitRoomImage(room(fit, focal), w, h);
    expect(result.width).toBeCloseTo(rw, 1);
    expect(result.height).toBeCloseTo(rh, 1);
    expect(result.offsetX).toBeCloseTo(ox, 1);
    expect(result.offsetY).toBeCloseTo(oy, 1);
  });

  it("moves and scales the stage from its corner, times the preview scale", () => {
    const fit = fitRoomImage(room("cover"), 3840, 1920);
    expect(stageTransform(fit)).toBe("translate(0px, -120px) scale(1)");
    expect(stageTransform(fit, 0.5)).toBe("translate(0px, -60px) scale(0.5)");
  });
});

describe("the inverse mapping", () => {
  it.each([
    ["cover", [2000, 1000]],
    ["contain", [2000, 1000]],
    ["cover", [900, 1600]],
    ["contain", [1600, 1200]],
  ] as const)("puts the plate's corners at 0 and 1 (%s in %j)", (fit, [w, h]) => {
    const result = fitRoomImage(room(fit), w, h);
    const at = (x: number, y: number) => roomPointAt(result, { x, y });
    const topLeft = at(result.offsetX, result.offsetY);
    const bottomRight = at(result.offsetX + result.width, result.offsetY + result.height);
    expect(topLeft.x).toBeCloseTo(0);
    expect(topLeft.y).toBeCloseTo(0);
    expect(bottomRight.x).toBeCloseTo(1);
    expect(bottomRight.y).toBeCloseTo(1);
  });

  it("maps the frame's corners outside the plate when it is cropped", () => {
    const result = fitRoomImage(room("cover"), 2000, 1000);
    expect(roomPointAt(result, { x: 0, y: 0 }).y).toBeCloseTo(62.5 / 1125);
    expect(roomPointAt(result, { x: 2000, y: 1000 }).y).toBeCloseTo(1062.5 / 1125);
  });
});
