// Positions in a room picture, as fractions of its width and height.
import { z } from "zod";

const kUnit = z.number().min(0).max(1);

/** A point of the picture (or, in an outline, of the rectangle it belongs to). */
export const NormalizedPoint = z.object({ x: kUnit, y: kUnit });
export type NormalizedPoint = z.infer<typeof NormalizedPoint>;

/** A rectangle of the picture; every number from 0 to 1, both ends allowed. */
export const NormalizedRect = z.object({ x: kUnit, y: kUnit, width: kUnit, height: kUnit });
export type NormalizedRect = z.infer<typeof NormalizedRect>;

/** The point kept in view when nothing else is said: the centre. */
export function centrePoint(): NormalizedPoint {
  return { x: 0.5, y: 0.5 };
}
