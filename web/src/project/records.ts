// The manuscript records' public names: schemas, defaults, ids and the graph.
export { IsoTimestamp, isIsoTimestamp, nowTimestamp } from "./timestamps";
export {
  UniqueIdList,
  kCompactIdPrefixes,
  kFirstChapterId,
  kFirstSceneId,
  kIdPrefixes,
  newCompactId,
  newId,
  newUuid,
} from "./ids";
export {
  ManuscriptOrder,
  ProjectAgeing,
  ProjectIdentity,
  ProjectManifest,
  ProjectMetadata,
  defaultProjectIdentity,
  kManifestPath,
  newProjectIdentity,
} from "./manifest";
export { Chapter, ChapterBookOptions, chapterPath, newChapter, newChapterBookOptions } from "./chapter";
export {
  Scene,
  SceneMediaLinks,
  SceneStatistics,
  SceneStatus,
  SceneWorldLinks,
  emptySceneWorldLinks,
  newScene,
  scenePath,
} from "./scene";
export {
  BookViewState,
  DeskObjectsState,
  ImportedSoundscape,
  Session,
  SessionNote,
  SoundscapeId,
  WorkspaceMode,
  WritingSessionSummary,
  defaultDeskObjects,
  defaultSession,
  kDefaultRoomTemplateId,
  kSessionPath,
} from "./session";
export { LegacyProjectV1, LegacySceneV1 } from "./legacy";
export {
  absentHeldRecords,
  kAbsentRecord,
  kChallengeCollectionPath,
  kHeldRecordFiles,
  manuscriptSceneOrder,
  wordTotals,
} from "./graph";
export type { HeldRecord, HeldRecordKey, ProjectGraph, WordTotals } from "./graph";
