import { afterEach, describe, expect, it } from "vitest";
import { installFakeBridge, type FakeBridge } from "../app/testing";
import {
  atomicWriteProjectFiles,
  atomicWriteProjectRecords,
  backupLayoutForMigration,
  deleteProjectFile,
  ensureNewProject,
  initializeProject,
  listProjectFiles,
  prepareMigration,
  readProjectFile,
  recoverProjectTransactions,
  writeProjectFile,
} from "./index";

let fake: FakeBridge | undefined;
afterEach(() => fake?.remove());

describe("project commands", () => {
  it.each([
    ["read_project_file", () => readProjectFile("/p", "a.json"), { root: "/p", relativePath: "a.json" }],
    ["write_project_file", () => writeProjectFile("/p", "a.json", "x"), { root: "/p", relativePath: "a.json", contents: "x" }],
    ["delete_project_file", () => deleteProjectFile("/p", "a.json"), { root: "/p", relativePath: "a.json" }],
    ["list_project_files", () => listProjectFiles("/p"), { root: "/p" }],
    ["ensure_new_project", () => ensureNewProject("/p"), { root: "/p" }],
    [
      "initialize_project",
      () => initializeProject("/p", "P", "S", "E"),
      { root: "/p", projectJson: "P", sceneJson: "S", sessionJson: "E" },
    ],
    ["prepare_migration", () => prepareMigration("/p"), { root: "/p" }],
    ["backup_layout_for_migration", () => backupLayoutForMigration("/p"), { root: "/p" }],
    [
      "atomic_write_project_files",
      () => atomicWriteProjectFiles("/p", "P", "manuscript/scenes/s.json", "S"),
      { root: "/p", projectJson: "P", sceneRelativePath: "manuscript/scenes/s.json", sceneJson: "S" },
    ],
    [
      "atomic_write_project_records",
      () => atomicWriteProjectRecords("/p", "t-1", [{ relativePath: "a.json", contents: "A" }]),
      { root: "/p", transactionId: "t-1", records: [{ relativePath: "a.json", contents: "A" }] },
    ],
    ["recover_project_transactions", () => recoverProjectTransactions("/p"), { root: "/p" }],
  ])("%s sends its camelCase keys", async (name, call, args) => {
    fake = installFakeBridge();
    await call();
    expect(fake.calls).toEqual([{ name, args }]);
  });

  it("passes results through and rejects with the command's text unchanged", async () => {
    fake = installFakeBridge((name) => {
      if (name === "list_project_files") return ["a.json"];
      throw "Project file path must be relative and remain inside the project";
    });
    await expect(listProjectFiles("/p")).resolves.toEqual(["a.json"]);
    await expect(readProjectFile("/p", "../x")).rejects.toBe(
      "Project file path must be relative and remain inside the project",
    );
  });
});
