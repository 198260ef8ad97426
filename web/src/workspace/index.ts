// The workspace's public door.
export { App } from "./App";
export { warmUpEditor } from "./editor";
