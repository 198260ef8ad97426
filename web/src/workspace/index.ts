// The workspace's public door.
export { App } from "./App";
export { warmEditorCode } from "./editor";
