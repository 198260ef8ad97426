// The Open Book in the workspace: the pagination run, its measuring host, the
// workspace store of spreads and the spread on screen.
export { MeasurementHost } from "./MeasurementHost";
export { OpenBookSpread } from "./OpenBookSpread";
export { kPaginationDelayMs, kPaginationFailurePrefix, paginateOpenBook } from "./paginateOpenBook";
export { paginationActive, usePagination } from "./usePagination";
export { useWorkspaceStore } from "./workspaceStore";
export type { WorkspaceStoreState } from "./workspaceStore";
