// Saving onto a full disk: on a small size-limited file system made here, saves fail
// with the system's reason, every record on disk stays whole, and once space is freed
// Retry saves everything. Needs root to mount the file system.
import assert from "node:assert/strict";
import { execFile } from "node:child_process";
import { mkdtemp, open, readFile, rm } from "node:fs/promises";
import { tmpdir } from "node:os";
import path from "node:path";
import { after, describe, it } from "node:test";
import { promisify } from "node:util";

import { useBrowserFixture } from "./fixture.mjs";
import { bundleTestPage } from "./testPageBundle.mjs";
import { addChallenge, challengesPath, newProject, parseEveryRecord, scenePath, storePage } from "./storeFixtures.mjs";

const run = promisify(execFile);

let store;
const app = useBrowserFixture({
  async setUp({ page, host }) {
    store = await storePage(page, host, (await bundleTestPage("storePage.ts")).script);
  },
});
const mounts = [];

/** Mounts a tmpfs of `size` on a new folder; null (with the reason) when mounting is not possible here. */
async function smallFileSystem(size) {
  const point = await mkdtemp(path.join(tmpdir(), "vw-e2e-full-"));
  try {
    await run("mount", ["-t", "tmpfs", "-o", `size=${size}`, "tmpfs", point]);
  } catch (error) {
    await rm(point, { recursive: true, force: true });
    return { point: null, reason: (error.stderr || error.message).trim() };
  }
  mounts.push(point);
  return { point };
}

/** Writes a filler file until the file system refuses more with ENOSPC. */
async function fillUp(folder) {
  const filler = path.join(folder, "filler.bin");
  const handle = await open(filler, "w");
  try {
    for (const size of [65536, 4096, 512, 1]) {
      const block = Buffer.alloc(size, 1);
      for (;;) {
        try {
          await handle.write(block);
        } catch (error) {
          if (error.code !== "ENOSPC") throw error;
          break;
        }
      }
    }
  } finally {
    await handle.close().catch(() => {});
  }
  return filler;
}

const sceneText = (scene) => scene.content.content[0].content?.[0]?.text ?? "";

// After the fixture's own clean-up, so that nothing holds the mounts any more.
after(async () => {
  for (const point of mounts) {
    await run("umount", [point]).catch(() => run("umount", ["-l", point]));
    await rm(point, { recursive: true, force: true });
  }
});

describe("saving onto a full disk", () => {
  for (const withChallenge of [false, true]) {
    const how = withChallenge ? "in the journaled transaction of a challenge" : "through write_project_file";
    it(`fails with the system's reason ${how}, keeps every record whole, and Retry saves once space is freed`, async (t) => {
      const { point, reason } = await smallFileSystem("1m");
      if (point === null) return t.skip(`cannot mount a size-limited tmpfs here: ${reason}`);
      const { root } = await newProject(store, point);
      if (withChallenge) await addChallenge(root);
      await store.open(root);
      await store.call("type", "before the disk filled");
      await store.waitForStatus("saved");
      const before = await parseEveryRecord(root);

      const filler = await fillUp(point);
      await store.call("type", " and after");
      await store.waitForStatus("failed");
      const { error } = await store.call("state");
      assert.match(error, /^Save failed: .*No space left on device \(os error 28\)$/);
      const during = await parseEveryRecord(root); // throws on a torn record
      for (const relative of Object.keys(before)) assert.ok(relative in during, `${relative} is still there`);
      assert.ok(
        [sceneText(before[scenePath]), "before the disk filled and after"].includes(sceneText(during[scenePath])),
        "the scene holds the old or the new text",
      );

      await rm(filler);
      assert.equal(await store.call("flush"), true, "Retry");
      assert.deepEqual(
        { status: (await store.call("state")).saveStatus, error: (await store.call("state")).error },
        { status: "saved", error: null },
      );
      const saved = await parseEveryRecord(root);
      assert.equal(sceneText(saved[scenePath]), "before the disk filled and after");
      if (withChallenge) {
        const [challenge] = Object.values(saved[challengesPath].challenges);
        assert.equal(challenge.units.sc_001.currentWords, saved[scenePath].statistics.wordCount);
      }
      const reopened = await store.call("open", root);
      assert.equal(reopened.ok, true, String(reopened.value));
      assert.equal(JSON.parse(await readFile(path.join(root, scenePath), "utf8")).statistics.wordCount, 6);
    });
  }
});
