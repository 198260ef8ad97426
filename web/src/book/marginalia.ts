// The marginalia record: notes in the book's margins beside manuscript blocks.
import { z } from "zod";
import { IsoTimestamp } from "../records";

export const kMarginaliaPath = "layouts/marginalia.json";

export const MarginaliaNote = z.object({
  schemaVersion: z.literal(1),
  id: z.string(),
  sceneId: z.string().optional(),
  chapterId: z.string().optional(),
  anchor: z.object({
    blockId: z.string().optional(),
    fallbackPageNumber: z.number().int().positive().optional(),
  }),
  text: z.string().min(1),
  style: z.enum(["handwritten", "editorial", "lore", "warning"]),
  preferredSide: z.enum(["outer", "inner", "left", "right", "auto"]),
  rotation: z.number().min(-20).max(20),
  offsetX: z.number().min(-100).max(100),
  offsetY: z.number().min(-200).max(200),
  createdAt: IsoTimestamp,
  updatedAt: IsoTimestamp,
});
export type MarginaliaNote = z.infer<typeof MarginaliaNote>;

export const Marginalia = z.object({
  schemaVersion: z.literal(1),
  notes: z.array(MarginaliaNote),
});
export type Marginalia = z.infer<typeof Marginalia>;

/** A fresh record without notes. */
export function defaultMarginalia(): Marginalia {
  return { schemaVersion: 1, notes: [] };
}
