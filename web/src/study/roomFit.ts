// The geometry that fits a room's stage into the window, and maps a window point back
// into the room picture. Pure: sizes in, numbers out.
import type { NormalizedPoint } from "./geometry";

/** The stage every room is laid out on, in CSS pixels. */
export const kStageWidth = 3840;
export const kStageHeight = 2160;

export interface RoomFitInput {
  readonly imageWidth: number;
  readonly imageHeight: number;
  readonly fit: "cover" | "contain";
  readonly focalPoint?: NormalizedPoint;
}

export interface RoomFit {
  readonly scale: number;
  readonly width: number;
  readonly height: number;
  readonly offsetX: number;
  readonly offsetY: number;
}

const clampUnit = (value: number) => Math.min(1, Math.max(0, value));

/**
 * The room's picture fitted into a frame of `width` × `height`: the scale that covers
 * the frame (the larger ratio) or fits inside it (the smaller), the rendered size and
 * the offsets that keep the focal point (clamped to 0..1, the centre without one) in place.
 */
export function fitRoomImage(room: RoomFitInput, width: number, height: number): RoomFit {
  const byWidth = width / room.imageWidth;
  const byHeight = height / room.imageHeight;
  const scale = room.fit === "cover" ? Math.max(byWidth, byHeight) : Math.min(byWidth, byHeight);
  const renderedWidth = room.imageWidth * scale;
  const renderedHeight = room.imageHeight * scale;
  const fx = clampUnit(room.focalPoint?.x ?? 0.5);
  const fy = clampUnit(room.focalPoint?.y ?? 0.5);
  return {
    scale,
    width: renderedWidth,
    height: renderedHeight,
    offsetX: (width - renderedWidth) * fx,
    offsetY: (height - renderedHeight) * fy,
  };
}

/** The stage's one transform for `fit` at preview scale `preview` (1 outside a calibration preset). */
export function stageTransform(fit: RoomFit, preview = 1): string {
  const scale = (fit.width / kStageWidth) * preview;
  return `translate(${fit.offsetX * preview}px, ${fit.offsetY * preview}px) scale(${scale})`;
}

/**
 * Where a frame point lies in the plate, as fractions of its width and height; the
 * point is measured from the preview frame's corner and already divided by the preview scale.
 */
export function roomPointAt(fit: RoomFit, point: { x: number; y: number }): NormalizedPoint {
  return { x: (point.x - fit.offsetX) / fit.width, y: (point.y - fit.offsetY) / fit.height };
}
