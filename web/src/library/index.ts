// The library's public door: the shelf of recent projects, the project identity
// dialog and the ways between the library and an open project.
export { Library } from "./Library";
export { ProjectIdentityDialog } from "./ProjectIdentityDialog";
export { createProjectOperations, projectOperations, rememberProject } from "./projectOperations";
export { loadRecentProjects } from "./recentProjects";
export type { ProjectOperationDeps, ProjectOperations } from "./projectOperations";
