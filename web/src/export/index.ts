// The export folder's public door: the export screen.
export { ExportWorkspace } from "./ExportWorkspace";
