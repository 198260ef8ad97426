// Records of the first project layout, read only to migrate it.
import { z } from "zod";
import { RichTextNode } from "../document";
import { IsoTimestamp } from "../records";

export const LegacyProjectV1 = z.object({
  schemaVersion: z.literal(1),
  id: z.string(),
  title: z.string(),
  createdAt: IsoTimestamp,
  updatedAt: IsoTimestamp,
  sceneFile: z.string(),
});
export type LegacyProjectV1 = z.infer<typeof LegacyProjectV1>;

export const LegacySceneV1 = z.object({
  schemaVersion: z.literal(1),
  id: z.string(),
  title: z.string(),
  content: RichTextNode,
  wordCount: z.number(),
  createdAt: IsoTimestamp,
  updatedAt: IsoTimestamp,
});
export type LegacySceneV1 = z.infer<typeof LegacySceneV1>;
