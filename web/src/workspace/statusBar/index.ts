// The status bar's door.
export { ProjectStatusBar } from "./ProjectStatusBar";
