// Test-only door of the media folder.
export { testAsset, testIndex } from "./assets";
