// Test-only door of records/: a recording stand-in for the native project commands,
// for the tests of every folder that reads or writes records. Never imported by the page.
export { missingFileText } from "..";
export { fakeProjectCommands } from "./fakeProjectCommands";
export type { FakeProjectCommands, RecordedCall } from "./fakeProjectCommands";
