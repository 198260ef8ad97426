// The workspace's public door.
export { App } from "./App";
