// The shell's door: the workspace frame and the hooks the root component starts.
export { FailureBanner } from "./FailureBanner";
export { NoScenesCard } from "./NoScenesCard";
export { StudyHome } from "./StudyHome";
export { WorkspaceShell } from "./WorkspaceShell";
export { useOpenedProject } from "./useOpenedProject";
export { useReader } from "./useReader";
export { useShortcuts } from "./useShortcuts";
