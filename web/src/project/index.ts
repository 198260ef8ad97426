// The project folder's public door: everything other folders may use from project/.
export { projectFileUrl } from "../records";
// Manuscript records: schemas, defaults and the graph.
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
  defaultBookRecords,
  kAbsentRecord,
  kHeldRecordFiles,
  manuscriptSceneOrder,
  wordTotals,
} from "./graph";
export type { BookRecords, HeldRecord, HeldRecordKey, ProjectGraph, WordTotals } from "./graph";
// Creating, opening, migrating and writing whole.
export { createProjectOnDisk, newProjectGraph } from "./newProject";
export { loadProject, kChallengeLoadWarning } from "./loadProject";
export type { ProjectLoadResult } from "./loadProject";
export { kMigrationQuestion, migrateProject, migrationBackupPath, validatedGraph } from "./migration";
export type { Confirm } from "./migration";
export { graphFromLegacyV1, upgradeGraphToV5 } from "./upgrade";
export type { LooseProjectRecords } from "./upgrade";
export { checkManuscriptIntegrity } from "./integrity";
export { wholeProjectWrites, writeWholeProject } from "./writeWholeProject";
// The open project's store, and how it is saved.
export { createProjectStore, kSaveFailedPrefix, kSaveStatuses, useProjectStore } from "./store";
export { replacedKeys } from "./overlayMap";
export type { ProjectStore, ProjectStoreState, SaveStatus } from "./store";
export type { DirtyMarks } from "./dirtyMarks";
export type { SaveCommands } from "./saveDirtyParts";
export { debounce, kAutosaveDelayMs, kAutosaveMaxWaitMs, startAutosave } from "./autosave";
export type { Autosave, Debounce } from "./autosave";
export { installSaveShortcut, isSaveShortcut } from "./saveShortcut";
export { useProjectSaving } from "./useProjectSaving";
export { replaceAfterSaving } from "./replaceAfterSaving";
export {
  reopenSelectedWorldRecord,
  resetWorldRecords,
  saveAllWorldRecords,
  saveWorldRecord,
  startWorldRecordAutosave,
  worldSaveTarget,
} from "./worldRecordSaving";
export { decideWindowClose, kCloseSaveTimeoutMs, quitWithoutSavingQuestion, useWindowCloseGuard } from "./windowClose";
export {
  selectActiveScene,
  selectActiveSceneId,
  selectChallenges,
  selectError,
  selectGraph,
  selectHasUnsavedChanges,
  selectProjectWords,
  selectSaveStatus,
} from "./selectors";
// Choosing a project folder with the native dialog.
export { chooseProjectFolder } from "./chooseProjectFolder";
export { warmProjectReading } from "./warmProjectReading";
