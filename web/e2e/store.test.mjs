// The project store saving through the test host: autosave after a second's quiet,
// Ctrl+S, a failed save with Retry, and a change made while a save is under way.
import assert from "node:assert/strict";
import { writeFile } from "node:fs/promises";
import path from "node:path";
import { describe, it } from "node:test";

import { useBrowserFixture } from "./fixture.mjs";
import { logOf } from "./harness.mjs";
import { bundleTestPage } from "./testPageBundle.mjs";
import { readJson } from "./pageSteps.mjs";
import {
  addChallenge, challengesPath, newProject, saveCommands, scenePath, sessionPath, storePage, writtenPaths,
} from "./storeFixtures.mjs";

let store;
const app = useBrowserFixture({
  reset: true,
  async setUp({ page, host }) {
    store = await storePage(page, host, (await bundleTestPage("storePage.ts")).script);
  },
});

async function openedProject({ challenge = false } = {}) {
  const { base, root } = await newProject(store);
  app.folders.keep(base);
  if (challenge) await addChallenge(root);
  await store.open(root);
  await app.host.control("/test/reset", {});
  return root;
}

const sceneText = async (root) => (await readJson(root, scenePath)).content.content[0].content?.[0]?.text ?? "";

describe("saving the open project", () => {
  it("writes only the scene and the session a second after one typed letter", async () => {
    const root = await openedProject();
    const typedAt = await store.call("type", "a");
    assert.deepEqual(await logOf(app.host, saveCommands), [], "nothing is written at once");
    await store.waitForStatus("saved");
    assert.deepEqual(writtenPaths(await logOf(app.host, saveCommands)), [scenePath, sessionPath]);
    const saving = (await store.call("statuses")).find((entry) => entry.status === "saving" && entry.at > typedAt);
    assert.ok(saving.at - typedAt >= 1000, `the save began ${saving.at - typedAt} ms after the letter`);
    assert.equal(await sceneText(root), "a");
  });

  it("writes the scene and the challenge collection in one transaction when a challenge counts the scene", async () => {
    const root = await openedProject({ challenge: true });
    await store.call("type", "two words");
    await store.waitForStatus("saved");
    assert.deepEqual(writtenPaths(await logOf(app.host, saveCommands)), [`journal(${scenePath}, ${challengesPath})`, sessionPath]);
    const [challenge] = Object.values((await readJson(root, challengesPath)).challenges);
    assert.equal(challenge.units.sc_001.currentWords, 2);
    assert.deepEqual(challenge.ledger.map((entry) => entry.type), ["UNIT_RECOUNTED"]);
  });

  it("writes a challenge correction found at opening about a second later, without an edit", async () => {
    const { base, root } = await newProject(store);
    app.folders.keep(base);
    await addChallenge(root);
    const stale = await readJson(root, challengesPath);
    Object.values(stale.challenges)[0].units.sc_001.currentWords = 5;
    await writeFile(path.join(root, challengesPath), JSON.stringify(stale, null, 2));
    await app.host.control("/test/reset", {});
    assert.equal((await store.open(root)).saveStatus, "unsaved");
    await store.waitForStatus("saved");
    assert.deepEqual(writtenPaths(await logOf(app.host, saveCommands)), [`journal(${challengesPath})`, sessionPath]);
    const [challenge] = Object.values((await readJson(root, challengesPath)).challenges);
    assert.equal(challenge.units.sc_001.currentWords, 0);
    assert.equal(challenge.reconciliationPending, false);
    assert.deepEqual(challenge.ledger.map((entry) => entry.type), ["RECONCILIATION_CORRECTION"]);
  });

  it("writes nothing on Ctrl+S with nothing changed, and saves at once on Ctrl+S after a change", async () => {
    const root = await openedProject();
    await store.call("stopAutosave");
    await app.page.keyboard.press("Control+s");
    assert.deepEqual(await logOf(app.host, saveCommands), []);
    assert.equal((await store.call("state")).saveStatus, "saved");
    await store.call("type", "b");
    await app.page.keyboard.press("Control+s");
    await store.waitForStatus("saved");
    assert.deepEqual(writtenPaths(await logOf(app.host, saveCommands)), [scenePath, sessionPath]);
    assert.equal(await sceneText(root), "b");
  });

  it("shows a failed save with its reason, and Retry saves once the failure is lifted", async () => {
    const root = await openedProject();
    const reason = "Could not replace project file: Disk quota exceeded (os error 122)";
    await app.host.control("/test/fail", { command: "write_project_file", error: reason, times: 1 });
    await store.call("type", "c");
    await store.waitForStatus("failed");
    assert.deepEqual(await store.call("state"), {
      saveStatus: "failed", error: `Save failed: ${reason}`, dirtyScenes: ["sc_001"], dirtyChallenges: false, dirtySession: false,
    });
    assert.equal(await sceneText(root), "", "the failed write left the scene as it was");
    assert.equal(await store.call("flush"), true, "Retry");
    assert.deepEqual(await store.call("state"), {
      saveStatus: "saved", error: null, dirtyScenes: [], dirtyChallenges: false, dirtySession: false,
    });
    assert.equal(await sceneText(root), "c");
  });

  it("saves a change made while a save is in flight with the next save", async () => {
    const root = await openedProject();
    await app.host.control("/test/delay", { command: "write_project_file", ms: 600 });
    await store.call("type", "d");
    await store.waitForStatus("saving");
    await store.call("type", "e");
    await store.waitForStatus("unsaved");
    await store.waitForStatus("saved");
    const scenes = (await logOf(app.host, ["write_project_file"])).filter((entry) => entry.args.relativePath === scenePath);
    assert.deepEqual(scenes.map((entry) => JSON.parse(entry.args.contents).content.content[0].content[0].text), ["d", "de"]);
    assert.equal(await sceneText(root), "de");
  });
});
