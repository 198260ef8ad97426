// Project loading's public names: creating, opening, migrating and writing whole.
export { createProjectOnDisk, newProjectGraph } from "./newProject";
export { loadProject, kChallengeLoadWarning } from "./loadProject";
export type { ProjectLoadResult } from "./loadProject";
export { kMigrationQuestion, migrateProject, migrationBackupPath, validatedGraph } from "./migration";
export type { Confirm } from "./migration";
export { graphFromLegacyV1, upgradeGraphToV5 } from "./upgrade";
export type { LooseProjectRecords } from "./upgrade";
export { checkManuscriptIntegrity } from "./integrity";
export { wholeProjectWrites, writeWholeProject } from "./writeWholeProject";
export { setAsideDamaged, setAsidePath } from "./setAside";
export { nativeProjectCommands } from "./projectCommands";
export type { ProjectCommands } from "./projectCommands";
