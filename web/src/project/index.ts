// The project folder's public door: everything other folders may use from project/.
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
export { projectFileUrl } from "./projectFileUrl";
// Manuscript records and project loading.
export * from "./records";
export * from "./loading";
// The open project's store, and how it is saved.
export { createProjectStore, kSaveFailedPrefix, kSaveStatuses, useProjectStore } from "./store";
export type { ProjectStore, ProjectStoreState, SaveStatus } from "./store";
export type { DirtyMarks } from "./dirtyMarks";
export { debounce, kAutosaveDelayMs, kAutosaveMaxWaitMs, startAutosave } from "./autosave";
export type { Autosave, Debounce } from "./autosave";
export { installSaveShortcut, isSaveShortcut } from "./saveShortcut";
export { useProjectSaving } from "./useProjectSaving";
export { decideWindowClose, kCloseSaveTimeoutMs, quitWithoutSavingQuestion, useWindowCloseGuard } from "./windowClose";
export {
  selectActiveScene,
  selectChallenges,
  selectError,
  selectGraph,
  selectHasUnsavedChanges,
  selectSaveStatus,
} from "./selectors";
// The library of recent projects, the project identity dialog and the ways between them.
export { chooseProjectFolder } from "./chooseProjectFolder";
export { Library } from "./library/Library";
export { ProjectIdentityDialog } from "./library/ProjectIdentityDialog";
export { createProjectOperations, projectOperations } from "./library/projectOperations";
export type { ProjectOperationDeps, ProjectOperations } from "./library/projectOperations";
export { useLibraryStore } from "./library/libraryStore";
export * from "./library/recentProjects";
export { coverColours, coverPalette } from "./library/coverColours";
export { formatLastOpened } from "./library/formatLastOpened";
