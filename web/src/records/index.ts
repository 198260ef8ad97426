// The records folder's public door: the base every record-keeping folder builds on.
// Timestamps and ids as records store them, record files as JSON text, reading an
// optional record, setting a damaged one aside, tag fields, project file addresses
// and the native project commands.
export { IsoTimestamp, isIsoTimestamp, nowTimestamp } from "./timestamps";
export {
  UniqueIdList,
  isUniqueIdList,
  kCompactIdPrefixes,
  kFirstChapterId,
  kFirstSceneId,
  kIdPrefixes,
  newCompactId,
  newId,
  newUuid,
} from "./ids";
export { failure, parseProjectJson, toProjectJson, writeProjectJson } from "./projectJson";
export { readRecordFile, tryParseJson } from "./readRecordFile";
export { setAsideDamaged, setAsideNotice, setAsidePath } from "./setAside";
export { joinTags, parseTags } from "./tagList";
export { projectFileUrl } from "./projectFileUrl";
export {
  atomicWriteProjectFiles,
  atomicWriteProjectRecords,
  backupLayoutForMigration,
  deleteProjectFile,
  ensureNewProject,
  initializeProject,
  listProjectFiles,
  prepareMigration,
  readProjectFile,
  recoverProjectTransactions,
  writeProjectFile,
} from "./commands";
export type { ProjectRecordWrite } from "./commands";
export { missingFileText, nativeProjectCommands } from "./projectCommands";
export type { ProjectCommands } from "./projectCommands";
