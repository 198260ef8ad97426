// Pure operations on world records and the index: making, copying and summarising a
// record, and keeping the index's order lists and summaries. Each returns a new value.
import { newSceneDocument } from "../document";
import { kIdPrefixes, newId, nowTimestamp } from "../records";
import { kWorldTypes, type WorldEntity, type WorldIndex, type WorldSummary, type WorldType } from "./worldRecords";

const kTypeFolders: Readonly<Record<WorldType, string>> = {
  character: "characters",
  location: "locations",
  lore: "lore",
  magic: "magic",
};

/** The record's file: "world/characters/character-char_….json" and so on. */
export function worldEntityPath(type: WorldType, id: string): string {
  return `world/${kTypeFolders[type]}/${type}-${id}.json`;
}

/** A new id of the type's prefix: "char_" and a hyphenated random UUID. */
export function newWorldEntityId(type: WorldType): string {
  return newId(kIdPrefixes[type]);
}

/** A new record (not written), named "New {type}" unless a name is given. */
export function createWorldEntity(type: WorldType, name: string = `New ${type}`): WorldEntity {
  const at = nowTimestamp();
  return {
    schemaVersion: 1,
    id: newWorldEntityId(type),
    type,
    name,
    content: newSceneDocument(),
    tags: [],
    media: { mediaIds: [] },
    links: { sceneIds: [], entities: [] },
    fields: {},
    customFields: [],
    createdAt: at,
    updatedAt: at,
  };
}

/** The index's copy of the record; optional keys the record lacks are left out. */
export function worldSummaryOf(entity: WorldEntity): WorldSummary {
  return {
    id: entity.id,
    type: entity.type,
    name: entity.name,
    ...(entity.subtitle === undefined ? {} : { subtitle: entity.subtitle }),
    ...(entity.summary === undefined ? {} : { summary: entity.summary }),
    ...(entity.category === undefined ? {} : { category: entity.category }),
    tags: [...entity.tags],
    ...(entity.media.primaryMediaId === undefined ? {} : { primaryMediaId: entity.media.primaryMediaId }),
    mediaIds: [...entity.media.mediaIds],
    sceneIds: [...entity.links.sceneIds],
    entityLinks: entity.links.entities.map((link) => ({ ...link })),
    createdAt: entity.createdAt,
    updatedAt: entity.updatedAt,
  };
}

/**
 * The index with the record's summary in place: its id appended to its type's order
 * list when not there yet (a listed id keeps its place), its summary replaced.
 */
export function upsertWorldSummary(index: WorldIndex, entity: WorldEntity): WorldIndex {
  const order = index.entityOrder[entity.type];
  return {
    ...index,
    entityOrder: order.includes(entity.id) ? index.entityOrder : { ...index.entityOrder, [entity.type]: [...order, entity.id] },
    summaries: { ...index.summaries, [entity.id]: worldSummaryOf(entity) },
  };
}

/** The index without the record: its summary and its id gone from every order list. */
export function removeWorldSummary(index: WorldIndex, id: string): WorldIndex {
  const { [id]: _removed, ...summaries } = index.summaries;
  const entityOrder = { ...index.entityOrder };
  for (const type of kWorldTypes) entityOrder[type] = entityOrder[type].filter((listed) => listed !== id);
  return { ...index, entityOrder, summaries };
}

/**
 * A deep copy under a new id of the same type, named "Copy of {name}", without scene
 * links (those are the scenes' to give) and stamped now; everything else is copied,
 * record links and custom field ids included.
 */
export function duplicateWorldEntity(entity: WorldEntity): WorldEntity {
  const copy = structuredClone(entity);
  const at = nowTimestamp();
  return {
    ...copy,
    id: newWorldEntityId(entity.type),
    name: `Copy of ${entity.name}`,
    links: { ...copy.links, sceneIds: [] },
    createdAt: at,
    updatedAt: at,
  };
}
