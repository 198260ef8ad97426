// The challenge collection as the opening of a project loads it.
import { describe, expect, it } from "vitest";
import { kChallengeCollectionPath } from "../challenges";
import { testChallenge, testCollection } from "../challenges/testing";
import { toProjectJson } from "../records";
import { fakeProjectCommands } from "../records/testing";
import { kChallengeLoadWarning, loadProject } from "./loadProject";
import { newProjectGraph } from "./newProject";
import { createProjectStore } from "./store";
import { wholeProjectWrites } from "./writeWholeProject";

function projectFiles(collection?: unknown) {
  const files: Record<string, string> = {};
  for (const { relativePath, record } of wholeProjectWrites(newProjectGraph("/p", "Book"))) files[relativePath] = toProjectJson(record);
  if (collection !== undefined) files[kChallengeCollectionPath] = typeof collection === "string" ? collection : toProjectJson(collection);
  return fakeProjectCommands(files);
}

describe("opening a project with challenges", () => {
  it("reconciles the collection with the scenes read, and the store saves the correction at once", async () => {
    const commands = projectFiles(testCollection(testChallenge("c1", { sc_001: 5 })));
    const load = await loadProject("/p", commands);
    const challenge = load.graph.challenges!.challenges.c1!;
    expect(challenge.units.sc_001).toMatchObject({ currentWords: 0, deleted: false });
    expect(challenge.ledger.map((entry) => entry.type)).toEqual(["RECONCILIATION_CORRECTION"]);
    const store = createProjectStore({ writeProjectFile: async () => {}, atomicWriteProjectRecords: async () => {} });
    store.getState().open(load.graph);
    expect(store.getState()).toMatchObject({ saveStatus: "unsaved", dirtyChallenges: true });
  });

  it("opens without challenges and without a message when there is no file", async () => {
    const load = await loadProject("/p", projectFiles());
    expect(load.graph).not.toHaveProperty("challenges");
    expect(load).not.toHaveProperty("challengeLoadWarning");
  });

  it("skips a damaged collection with the warning and tells where its copy was kept", async () => {
    const load = await loadProject("/p", projectFiles({ schemaVersion: 1, challenges: { c1: { id: "c1" } } }));
    expect(load.graph).not.toHaveProperty("challenges");
    expect(load.challengeLoadWarning).toBe(kChallengeLoadWarning);
    expect(load.recordNotices).toEqual([expect.stringMatching(/^Project file 'challenges\/challenge-collection\.json' was damaged and has been set aside as 'challenges\/challenge-collection\.damaged-/)]);
  });

  it("skips a collection that cannot be read with the warning, never as an absent one", async () => {
    const commands = projectFiles();
    commands.failures.set(
      `read_project_file ${kChallengeCollectionPath}`,
      "Project file 'challenges/challenge-collection.json' not found or unreadable: Permission denied (os error 13)",
    );
    const load = await loadProject("/p", commands);
    expect(load.challengeLoadWarning).toBe(kChallengeLoadWarning);
  });
});
