// The project manifest (`project.json`) with its metadata and the book's identity.
import { z } from "zod";
import { IsoTimestamp, UniqueIdList } from "../records";

export const kManifestPath = "project.json";

const Colour = z.string().regex(/^#[0-9a-fA-F]{6}$/);

export const ProjectAgeing = z.object({
  mode: z.enum(["off", "automatic", "manual"]),
  manualLevel: z.union([z.literal(0), z.literal(1), z.literal(2), z.literal(3)]),
});
export type ProjectAgeing = z.infer<typeof ProjectAgeing>;

export const ProjectIdentity = z.object({
  coverTitle: z.string(),
  subtitle: z.string(),
  ownerInscription: z.string(),
  coverMaterial: z.enum(["cloth", "leather", "paper", "wood"]),
  coverColour: Colour,
  spineColour: Colour,
  spineText: z.string(),
  decorativeBorder: z.enum(["none", "single", "double", "ornate"]),
  emblemPath: z.string().regex(/^assets\/emblems\/[^/]+$/).optional(),
  ribbonColour: Colour,
  bookplateText: z.string(),
  ageing: ProjectAgeing.default((): ProjectAgeing => ({ mode: "off", manualLevel: 0 })),
});
export type ProjectIdentity = z.infer<typeof ProjectIdentity>;

/** The identity a manifest without one reads as. */
export function defaultProjectIdentity(): ProjectIdentity {
  return {
    coverTitle: "",
    subtitle: "",
    ownerInscription: "",
    coverMaterial: "cloth",
    coverColour: "#69452f",
    spineColour: "#503323",
    spineText: "",
    decorativeBorder: "single",
    ribbonColour: "#7b2638",
    bookplateText: "",
    ageing: { mode: "off", manualLevel: 0 },
  };
}

/** The identity of a new project: the title on cover and spine, the author inside. */
export function newProjectIdentity(title: string, author = ""): ProjectIdentity {
  return { ...defaultProjectIdentity(), coverTitle: title, ownerInscription: author, spineText: title };
}

export const ProjectMetadata = z.object({
  title: z.string().min(1),
  subtitle: z.string().optional(),
  author: z.string().optional(),
  description: z.string().optional(),
  language: z.string().min(2),
  createdAt: IsoTimestamp,
  updatedAt: IsoTimestamp,
});
export type ProjectMetadata = z.infer<typeof ProjectMetadata>;

export const ManuscriptOrder = z.object({
  chapterOrder: UniqueIdList,
  looseSceneOrder: UniqueIdList,
});
export type ManuscriptOrder = z.infer<typeof ManuscriptOrder>;

export const ProjectManifest = z.object({
  schemaVersion: z.literal(5),
  projectId: z.string().min(1),
  metadata: ProjectMetadata,
  manuscript: ManuscriptOrder,
  identity: ProjectIdentity.default(defaultProjectIdentity),
});
export type ProjectManifest = z.infer<typeof ProjectManifest>;
