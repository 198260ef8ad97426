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
