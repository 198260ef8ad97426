// The layout record of the Open Book (image pages and special spreads placed at
// anchors in the text), and the migration of a first-version layout file into it.
// Pure: plain data in, plain data out.
import { z } from "zod";
import { IsoTimestamp, nowTimestamp } from "../records";

export const kLayoutOverridesPath = "layouts/layout-overrides.json";

const kSpreadOnlyPresets = new Set(["full-spread-illustration", "map-spread", "lore-spread"]);

export const MapLabel = z.object({
  id: z.string().min(1),
  text: z.string().min(1),
  x: z.number().min(0).max(1),
  y: z.number().min(0).max(1),
  style: z.enum(["place", "region", "landmark", "note"]),
  alignment: z.enum(["left", "center", "right"]).optional(),
  rotation: z.number().min(-45).max(45).optional(),
});
export type MapLabel = z.infer<typeof MapLabel>;

export const LayoutDirective = z
  .object({
    schemaVersion: z.literal(2),
    id: z.string().min(1),
    scope: z.enum(["page", "spread"]),
    chapterId: z.string().optional(),
    sceneId: z.string().optional(),
    anchor: z.object({
      type: z.enum(["chapter-start", "scene-start", "before-block", "after-block", "manual-position"]),
      blockId: z.string().optional(),
      fallbackPageNumber: z.number().int().positive().optional(),
    }),
    presetId: z.string().min(1),
    mediaIds: z.array(z.string()),
    content: z.object({
      title: z.string().optional(),
      subtitle: z.string().optional(),
      caption: z.string().optional(),
      epigraph: z.string().optional(),
      loreEntityId: z.string().optional(),
      magicEntityId: z.string().optional(),
      displayMode: z.enum(["summary", "selected-fields", "custom"]).optional(),
      selectedFieldKeys: z.array(z.string()).optional(),
      customText: z.unknown().optional(),
      decorativeStyle: z.enum(["plain", "bordered", "illuminated"]).optional(),
      mapLabels: z.array(MapLabel).optional(),
    }),
    options: z.object({
      imageFit: z.enum(["contain", "cover", "full-bleed"]).optional(),
      imagePosition: z.enum(["center", "top", "bottom"]).optional(),
      continueText: z.boolean().optional(),
      showPageNumber: z.boolean().optional(),
      showRunningHeader: z.boolean().optional(),
    }),
    createdAt: IsoTimestamp,
    updatedAt: IsoTimestamp,
  })
  .superRefine((directive, context) => {
    const blockAnchor = directive.anchor.type === "before-block" || directive.anchor.type === "after-block";
    if (blockAnchor && directive.anchor.blockId === undefined) {
      context.addIssue({ code: "custom", path: ["anchor", "blockId"], message: "Block anchor requires a block ID" });
    }
    if (kSpreadOnlyPresets.has(directive.presetId) && directive.scope !== "spread") {
      context.addIssue({ code: "custom", path: ["scope"], message: "Selected preset requires spread scope" });
    }
  });
export type LayoutDirective = z.infer<typeof LayoutDirective>;

export const RepairRecord = z.object({
  index: z.number().int().min(0),
  record: z.unknown(),
  error: z.string(),
});
export type RepairRecord = z.infer<typeof RepairRecord>;

export const LayoutOverrides = z.object({
  schemaVersion: z.literal(2),
  directives: z.array(LayoutDirective),
  repairRecords: z.array(RepairRecord).default([]),
  migration: z
    .object({ fromVersion: z.literal(1), migratedAt: IsoTimestamp, backupCreated: z.boolean() })
    .optional(),
});
export type LayoutOverrides = z.infer<typeof LayoutOverrides>;

/** A fresh record of a project without layouts. */
export function emptyLayoutOverrides(): LayoutOverrides {
  return { schemaVersion: 2, directives: [], repairRecords: [] };
}

/** First-version presets and the preset that replaced each. */
export const legacyPresetMap = {
  "text-only": { presetId: "text-text", continueText: true },
  "text-image": { presetId: "text-illustration", continueText: true },
  "image-text": { presetId: "illustration-text", continueText: true },
  "full-page-image": { presetId: "full-page-illustration", continueText: false },
  "full-spread-image": { presetId: "full-spread-illustration", continueText: false },
} as const;

export type PlacementMigration = { ok: true; directive: LayoutDirective } | { ok: false; error: string };

type Json = Record<string, unknown>;

function isObject(value: unknown): value is Json {
  return typeof value === "object" && value !== null && !Array.isArray(value);
}

/** `record` without the keys whose value is undefined, as JSON would carry it. */
function present(record: Json): Json {
  return Object.fromEntries(Object.entries(record).filter(([, value]) => value !== undefined));
}

/**
 * One placement of a first-version layout file as a directive of `chapterId`, held
 * to the directive schema. The failure text is "Unsupported legacy preset: {preset}"
 * or zod's issue list.
 */
export function migrateLegacyPlacement(placement: unknown, chapterId: string | undefined): PlacementMigration {
  const read = isObject(placement) ? placement : {};
  const preset = String(read.preset);
  if (!Object.hasOwn(legacyPresetMap, preset)) return { ok: false, error: `Unsupported legacy preset: ${preset}` };
  const { presetId, continueText } = legacyPresetMap[preset as keyof typeof legacyPresetMap];
  const anchor = isObject(read.anchor) ? read.anchor : {};
  const candidate = present({
    schemaVersion: 2,
    id: read.id,
    scope: read.scope,
    sceneId: read.sceneId,
    chapterId,
    anchor: present({
      type: anchor.type === "manual-page" ? "manual-position" : anchor.type,
      blockId: anchor.blockId,
      fallbackPageNumber: anchor.fallbackPageNumber,
    }),
    presetId,
    mediaIds: read.mediaId === undefined ? [] : [read.mediaId],
    content: present({ caption: read.caption }),
    options: present({ imageFit: read.imageFit, imagePosition: read.imagePosition, continueText }),
    createdAt: read.createdAt,
    updatedAt: read.updatedAt,
  });
  const result = LayoutDirective.safeParse(candidate);
  return result.success ? { ok: true, directive: result.data } : { ok: false, error: result.error.message };
}

/**
 * A layout record brought to version 2: a version-2 record is returned as it is;
 * any other has its `placements` migrated one by one, each failure kept as a repair
 * record with the placement as read. `chapterOf` gives a scene's chapter id. The
 * result is for the caller to validate.
 */
export function migrateLayoutOverrides(
  record: unknown,
  chapterOf: (sceneId: string) => string | undefined,
  migratedAt: string = nowTimestamp(),
): unknown {
  if (isObject(record) && record.schemaVersion === 2) return record;
  const placements = isObject(record) && Array.isArray(record.placements) ? record.placements : [];
  const directives: LayoutDirective[] = [];
  const repairRecords: RepairRecord[] = [];
  placements.forEach((placement, index) => {
    const sceneId = isObject(placement) && typeof placement.sceneId === "string" ? placement.sceneId : undefined;
    const migrated = migrateLegacyPlacement(placement, sceneId === undefined ? undefined : chapterOf(sceneId));
    if (migrated.ok) directives.push(migrated.directive);
    else repairRecords.push({ index, record: placement, error: migrated.error });
  });
  return {
    schemaVersion: 2,
    directives,
    repairRecords,
    migration: { fromVersion: 1, migratedAt, backupCreated: false },
  } satisfies LayoutOverrides;
}
