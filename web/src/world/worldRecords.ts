// The story world's two record formats: one file per world record, and the index
// that lists every record with a summary copy of its main fields. Readers drop the
// keys they do not know, except in a record's `fields`, which keeps every key.
import { z } from "zod";
import { RichTextNode } from "../document";
import { IsoTimestamp, UniqueIdList } from "../records";

export const kWorldTypes = ["character", "location", "lore", "magic"] as const;
export const WorldType = z.enum(kWorldTypes);
export type WorldType = z.infer<typeof WorldType>;

/** The world browser's type filter: a type word or every type. */
export const kWorldTypeFilters = ["all", ...kWorldTypes] as const;
export type WorldTypeFilter = (typeof kWorldTypeFilters)[number];

export const kWorldIndexPath = "world/world-index.json";

/** The scene's list of linked records of each type (always the type word and "Ids"). */
export const sceneWorldListKeys = {
  character: "characterIds",
  location: "locationIds",
  lore: "loreIds",
  magic: "magicIds",
} as const satisfies Record<WorldType, string>;
export type SceneWorldListKey = (typeof sceneWorldListKeys)[WorldType];

/** Each type's structured field keys, in the order the editor shows them. */
export const worldFieldSets: Readonly<Record<WorldType, readonly string[]>> = {
  character: [
    "aliases", "pronouns", "age", "species", "occupation", "role", "appearance", "personality", "motivations",
    "goals", "fears", "strengths", "weaknesses", "secrets", "backstory", "arc", "voice", "firstAppearance",
  ],
  location: [
    "alternateNames", "locationType", "region", "parentLocation", "climate", "geography", "population",
    "government", "culture", "architecture", "economy", "history", "dangers", "pointsOfInterest", "atmosphere",
    "storySignificance",
  ],
  lore: ["topic", "era", "origin", "publicKnowledge", "hiddenTruth", "culturalImportance", "storyRelevance"],
  magic: [
    "systemName", "sourceOfPower", "users", "learning", "rules", "costs", "limits", "risks", "visibleEffects",
    "socialStatus", "institutions", "forbiddenUses", "history", "exceptions", "storyConsequences",
  ],
};

export const EntityLink = z.object({
  targetEntityId: z.string().min(1),
  relationship: z.string().optional(),
});
export type EntityLink = z.infer<typeof EntityLink>;

export const kCustomFieldTypes = ["text", "textarea", "number", "boolean", "list"] as const;
export const CustomField = z.object({
  id: z.string().min(1),
  label: z.string().min(1),
  type: z.enum(kCustomFieldTypes),
});
export type CustomField = z.infer<typeof CustomField>;
export type CustomFieldType = CustomField["type"];

/**
 * A value of `fields`. A number field whose text is not a number holds NaN in memory,
 * which its file stores as null.
 */
export const WorldFieldValue = z.union([z.string(), z.number(), z.boolean(), z.array(z.string()), z.null()]);
export type WorldFieldValue = z.infer<typeof WorldFieldValue>;

export const WorldEntityMedia = z
  .object({
    mediaIds: UniqueIdList,
    primaryMediaId: z.string().optional(),
  })
  .refine((media) => media.primaryMediaId === undefined || media.mediaIds.includes(media.primaryMediaId), {
    message: "Primary media must be attached",
    path: ["primaryMediaId"],
  });

export const WorldEntityLinks = z.object({
  sceneIds: UniqueIdList,
  entities: z.array(EntityLink),
});

export const WorldEntity = z.object({
  schemaVersion: z.literal(1),
  id: z.string().min(1),
  type: WorldType,
  name: z.string().min(1),
  subtitle: z.string().optional(),
  summary: z.string().optional(),
  category: z.string().optional(),
  content: RichTextNode.refine((node) => node.type === "doc", { message: "TipTap root must be a doc" }),
  tags: z.array(z.string()),
  media: WorldEntityMedia,
  links: WorldEntityLinks,
  // A record: every key is kept, known or not, and written back unchanged.
  fields: z.record(z.string(), WorldFieldValue),
  customFields: z.array(CustomField),
  createdAt: IsoTimestamp,
  updatedAt: IsoTimestamp,
});
export type WorldEntity = z.infer<typeof WorldEntity>;

export const WorldSummary = z.object({
  id: z.string(),
  type: WorldType,
  name: z.string(),
  subtitle: z.string().optional(),
  summary: z.string().optional(),
  category: z.string().optional(),
  tags: z.array(z.string()),
  primaryMediaId: z.string().optional(),
  mediaIds: z.array(z.string()),
  sceneIds: z.array(z.string()),
  entityLinks: z.array(EntityLink),
  createdAt: IsoTimestamp,
  updatedAt: IsoTimestamp,
});
export type WorldSummary = z.infer<typeof WorldSummary>;

export const WorldEntityOrder = z.object({
  character: UniqueIdList,
  location: UniqueIdList,
  lore: UniqueIdList,
  magic: UniqueIdList,
});

export const WorldIndex = z
  .object({
    schemaVersion: z.literal(1),
    entityOrder: WorldEntityOrder,
    summaries: z.record(z.string(), WorldSummary),
  })
  .superRefine((index, context) => {
    for (const type of kWorldTypes) {
      index.entityOrder[type].forEach((id, position) => {
        if (!Object.hasOwn(index.summaries, id)) {
          context.addIssue({ code: "custom", message: `Missing summary: ${id}`, path: ["entityOrder", type, position] });
        }
      });
    }
  });
export type WorldIndex = z.infer<typeof WorldIndex>;

/** The index of a project without world records: four empty order lists, no summaries. */
export function defaultWorldIndex(): WorldIndex {
  return { schemaVersion: 1, entityOrder: { character: [], location: [], lore: [], magic: [] }, summaries: {} };
}
