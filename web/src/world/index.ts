// The story world's public door: the record formats, the pure operations on them,
// their files, the store of loaded records with its history and autosave, and the
// atlas's native map commands.
export { importAtlasMap, inspectAtlasMap } from "./atlasCommands";
export type { AtlasMapState, ImportedAtlasMap } from "./atlasCommands";
export {
  CustomField,
  EntityLink,
  WorldEntity,
  WorldFieldValue,
  WorldIndex,
  WorldSummary,
  WorldType,
  defaultWorldIndex,
  kCustomFieldTypes,
  kWorldIndexPath,
  kWorldTypeFilters,
  kWorldTypes,
  sceneWorldListKeys,
  worldFieldSets,
} from "./worldRecords";
export type { CustomFieldType, SceneWorldListKey, WorldTypeFilter } from "./worldRecords";
export {
  createWorldEntity,
  duplicateWorldEntity,
  newWorldEntityId,
  removeWorldSummary,
  upsertWorldSummary,
  worldEntityPath,
  worldSummaryOf,
} from "./worldOperations";
export { filterWorldSummaries, kWorldSorts } from "./filterWorldSummaries";
export type { WorldFilterOptions, WorldSort } from "./filterWorldSummaries";
export { linkingWorldSummaries, scenesReferencingWorldRecord, worldMediaUsages } from "./worldReferences";
export type { LinkingWorldSummary, SceneWithWorldLists, WorldMediaUsage } from "./worldReferences";
export { deleteWorldEntityFile, loadWorldEntity, nativeWorldFileCommands, saveWorldEntityFile } from "./worldFiles";
export type { WorldFileCommands } from "./worldFiles";
export { createWorldRecordStore, kWorldSaveFailedPrefix, useWorldRecordStore } from "./worldRecordStore";
export type {
  WorldIndexReader,
  WorldIndexSink,
  WorldRecordStore,
  WorldRecordStoreState,
  WorldSaveStatus,
} from "./worldRecordStore";
export { createWorldHistory, useWorldHistory } from "./worldHistory";
export type { WorldHistory, WorldHistoryState } from "./worldHistory";
export { kWorldAutosaveDelayMs, startWorldAutosave } from "./worldAutosave";
export type { WorldAutosave, WorldAutosaveSource, WorldSaveTarget } from "./worldAutosave";
