// What the store's browser tests share: a page with the store bundle on a test host,
// project folders, and reading what a save left on disk.
import { mkdir, mkdtemp, readdir, readFile, writeFile } from "node:fs/promises";
import { tmpdir } from "node:os";
import path from "node:path";

import { openApp } from "./harness.mjs";

export const scenePath = "manuscript/scenes/scene-sc_001.json";
export const sessionPath = ".vellumwick/session.json";
export const challengesPath = "challenges/challenge-collection.json";
export const saveCommands = ["write_project_file", "atomic_write_project_records"];

/** Loads the app from `host` into `page` and puts the store bundle into it. */
export async function storePage(page, host, script) {
  await openApp(page, host);
  await page.evaluate(script);
  const call = (name, ...args) => page.evaluate(([n, a]) => window.__vwStore[n](...a), [name, args]);
  return {
    call,
    async open(root) {
      const opened = await call("open", root);
      if (!opened.ok) throw new Error(`open failed: ${opened.value}`);
      return opened.value;
    },
    /** Waits until the store's status is `status` (a polling wait, not a time limit on the product). */
    waitForStatus: (status) =>
      page.waitForFunction((s) => window.__vwStore.state().saveStatus === s, status, { timeout: 20_000 }),
  };
}

/** A new project made through the page, in `parent` (a temporary folder by default). */
export async function newProject(store, parent) {
  const base = parent ?? (await mkdtemp(path.join(tmpdir(), "vw-e2e-store-")));
  const root = path.join(base, "project");
  await mkdir(root);
  const created = await store.call("create", root, "Store Test");
  if (!created.ok) throw new Error(`create failed: ${created.value}`);
  return { base, root };
}

/** An active challenge that counts the first scene. */
export async function addChallenge(root) {
  const at = "2025-11-01T08:00:00.000Z";
  const challenge = {
    id: "3b0d1c5e-1111-4222-8333-944445555666", name: "November", status: "active",
    startsOn: "2025-11-01", endsOn: "2025-11-30", targetWords: 50000, presetId: "november-50k",
    timeZone: "UTC", schedule: { eligibleWeekdays: [0, 1, 2, 3, 4, 5, 6], excludedDates: [], includedDates: [] },
    tokenizerVersion: 2, units: { sc_001: { unitId: "sc_001", baselineWords: 0, currentWords: 0 } },
    approvedImportWords: 0, approvedImports: [], lineage: [], revisions: [], ledger: [], sessions: [],
    milestones: {}, highWaterMark: 0, wasBehindOriginalPath: false, preparation: {}, createdAt: at, updatedAt: at,
  };
  await mkdir(path.join(root, "challenges"), { recursive: true });
  await writeFile(
    path.join(root, challengesPath),
    JSON.stringify({ schemaVersion: 1, challenges: { [challenge.id]: challenge }, challengeOrder: [challenge.id] }, null, 2),
  );
  return challenge.id;
}

/** The paths each save command of the host's log wrote, in order. */
export function writtenPaths(log) {
  return log.map((entry) =>
    entry.command === "atomic_write_project_records"
      ? `journal(${entry.args.records.map((record) => record.relativePath).join(", ")})`
      : entry.args.relativePath,
  );
}

/** Every record file (".json") under `root`, parsed; throws on the first that is not whole JSON. */
export async function parseEveryRecord(root) {
  const records = {};
  for (const entry of await readdir(root, { recursive: true, withFileTypes: true })) {
    if (!entry.isFile() || !entry.name.endsWith(".json")) continue;
    const full = path.join(entry.parentPath ?? entry.path, entry.name);
    const relative = path.relative(root, full);
    const text = await readFile(full, "utf8");
    try {
      records[relative] = JSON.parse(text);
    } catch (error) {
      throw new Error(`${relative} is torn: ${error.message}`);
    }
  }
  return records;
}
