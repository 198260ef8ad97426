// Killing the test host with SIGKILL while the page saves a stream of edits: after a
// restart the project opens, no save that completed is lost, and no record is torn.
import assert from "node:assert/strict";
import { readdir } from "node:fs/promises";
import path from "node:path";
import { it } from "node:test";

import { useBrowserFixture } from "./fixture.mjs";
import { startHost } from "./harness.mjs";
import { bundleTestPage } from "./testPageBundle.mjs";
import { addChallenge, challengesPath, newProject, parseEveryRecord, scenePath, storePage } from "./storeFixtures.mjs";

const kRounds = 6;

let script;
// Each round starts a host of its own.
const app = useBrowserFixture({
  host: false,
  async setUp() {
    ({ script } = await bundleTestPage("storePage.ts"));
  },
});

const randomInt = (low, high) => low + Math.floor(Math.random() * (high - low + 1));

/** The words " w1 w2 … wN" that the edit stream types, for N words. */
const streamText = (words) => Array.from({ length: words }, (_, index) => ` w${index + 1}`).join("");

async function checkProject(root, completed) {
  const records = await parseEveryRecord(root); // throws on a torn record
  const scene = records[scenePath];
  const words = scene.statistics.wordCount;
  assert.ok(words >= completed, `the scene holds ${words} words, but a save of ${completed} had completed`);
  assert.equal(scene.content.content[0].content?.[0]?.text ?? "", streamText(words));
  const [challenge] = Object.values(records[challengesPath].challenges);
  assert.equal(challenge.units.sc_001.currentWords, words, "the scene and the collection changed together");
}

it("keeps every completed save and no torn record across SIGKILLs of the host during saves", async (t) => {
  let interrupted = 0;
  let host = await startHost();
  let store = await storePage(app.page, host, script);
  const made = await newProject(store);
  app.folders.keep(made.base);
  const { root } = made;
  await addChallenge(root);

  for (let round = 1; round <= kRounds; round++) {
    await store.open(root);
    const target = (await store.call("streamState")).completed + randomInt(3, 25);
    await store.call("startStream", 2);
    await app.page.waitForFunction((t) => window.__vwStore.streamState().completed >= t, target, { timeout: 60_000 });
    await new Promise((resolve) => setTimeout(resolve, randomInt(0, 40))); // lands the kill at a random point of a save
    host.kill("SIGKILL");
    await host.exited;
    const { completed } = await store.call("stopStream");
    await host.stop();
    const journals = await readdir(path.join(root, ".vellumwick", "transactions")).catch(() => []);
    if (journals.length > 0) interrupted++;

    host = await startHost();
    store = await storePage(app.page, host, script);
    const opened = await store.call("open", root);
    assert.equal(opened.ok, true, `round ${round}: the project opens after the kill: ${opened.value}`);
    assert.equal(opened.value.challengeLoadWarning, null);
    await checkProject(root, completed);
  }
  await host.stop();
  t.diagnostic(`${interrupted} of ${kRounds} kills left a journal for the opening to replay`);
});
