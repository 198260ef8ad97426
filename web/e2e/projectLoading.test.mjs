// Opening projects in the page through the test host: the loader runs in Chromium
// with the real command wrappers over real fixture folders made by these tests.
import assert from "node:assert/strict";
import { mkdir, readdir, readFile, writeFile } from "node:fs/promises";
import path from "node:path";
import { describe, it } from "node:test";

import { useBrowserFixture } from "./fixture.mjs";
import { openApp } from "./harness.mjs";
import { hashes, readJson } from "./pageSteps.mjs";
import { bundleTestPage } from "./testPageBundle.mjs";

const at = "2025-03-01T09:30:00.000Z";
const paragraph = (text) => ({ type: "doc", content: [{ type: "paragraph", content: [{ type: "text", text }] }] });

const app = useBrowserFixture({
  reset: true,
  async setUp({ page, host }) {
    const { script } = await bundleTestPage("projectLoadingPage.ts");
    await openApp(page, host);
    await page.evaluate(script);
  },
});

async function project(files) {
  const root = await app.folders.make("vw-e2e-project-");
  for (const [relative, contents] of Object.entries(files)) {
    await mkdir(path.dirname(path.join(root, relative)), { recursive: true });
    await writeFile(path.join(root, relative), typeof contents === "string" ? contents : JSON.stringify(contents, null, 2));
  }
  return root;
}

const call = (name, ...args) =>
  app.page.evaluate(([n, a]) => window.__vwProjectLoading[n](...a), [name, args]);

function olderProject(schemaVersion) {
  return {
    "project.json": {
      schemaVersion, projectId: `p${schemaVersion}`,
      metadata: { title: "Older", language: "English", createdAt: at, updatedAt: at },
      manuscript: { chapterOrder: ["ch_001"], looseSceneOrder: [] },
    },
    "manuscript/chapters/chapter-ch_001.json": {
      schemaVersion, id: "ch_001", title: "One", sceneOrder: ["sc_001"], createdAt: at, updatedAt: at,
      bookOptions: { startOnRecto: true, displayNumber: true, displayTitle: true },
    },
    "manuscript/scenes/scene-sc_001.json": {
      schemaVersion, id: "sc_001", chapterId: "ch_001", title: "S", status: "draft", tags: [],
      content: paragraph("old words"), statistics: { wordCount: 2, characterCount: 10 }, createdAt: at, updatedAt: at,
    },
    ".vellumwick/session.json": {
      schemaVersion, activeSceneId: "sc_001", workspaceMode: "draft", expandedChapterIds: [], navigatorWidth: 250,
      folioWidth: 280, navigatorCollapsed: false, folioCollapsed: false, lastViewedSpread: 0,
    },
  };
}

const firstLayout = () => ({
  "project.json": { schemaVersion: 1, id: "old-id", title: "First", createdAt: at, updatedAt: at, sceneFile: "manuscript/scene-sc_001.json" },
  "manuscript/scene-sc_001.json": { schemaVersion: 1, id: "sc_001", title: "Only", content: paragraph("two words"), wordCount: 2, createdAt: at, updatedAt: at },
});

describe("opening projects through the test host", () => {
  it("creates a project and opens it as current", async () => {
    const root = await app.folders.make("vw-e2e-new-");
    const created = await call("create", root, "New Novel");
    assert.equal(created.ok, true, created.value);
    const opened = await call("open", root);
    assert.equal(opened.ok, true, opened.value);
    assert.equal(opened.value.migrationRequired, false);
    assert.equal(opened.value.graph.manifest.metadata.title, "New Novel");
    assert.equal(opened.value.graph.scenes.sc_001.title, "Opening Scene");
    assert.deepEqual(opened.value.recordNotices, []);
  });

  const older = [
    ["version 1", firstLayout, ["project.json"]],
    ...[2, 3, 4].map((v) => [`version ${v}`, () => olderProject(v), Object.keys(olderProject(v))]),
  ];

  for (const [name, files, replaced] of older) {
    it(`leaves a ${name} project untouched when the migration is declined`, async () => {
      const root = await project(files());
      const before = await hashes(root);
      await app.host.control("/test/dialogs", { answers: [false] });
      const outcome = await call("openAndMigrate", root);
      assert.deepEqual(outcome, { ok: true, value: null });
      assert.deepEqual(await hashes(root), before);
    });

    it(`migrates a ${name} project on yes, backing up each replaced file`, async () => {
      const root = await project(files());
      const before = await hashes(root);
      const version = (await readJson(root, "project.json")).schemaVersion;
      await app.host.control("/test/dialogs", { answers: [true] });
      const outcome = await call("openAndMigrate", root);
      assert.equal(outcome.ok, true, outcome.value);
      const after = await hashes(root);
      for (const file of replaced) {
        assert.equal(after[file.replace(/\.json$/, `.v${version}-backup.json`)], before[file], `backup of ${file}`);
      }
      assert.equal((await readJson(root, "project.json")).schemaVersion, 5);
      const reopened = await call("open", root);
      assert.equal(reopened.ok, true, reopened.value);
      assert.equal(reopened.value.migrationRequired, false);
      assert.equal(reopened.value.graph.scenes.sc_001.content.content[0].content[0].text.split(" ").length, 2);
    });
  }

  it("backs up a first-version layout file with its bytes before rewriting it as version 2", async () => {
    const root = await app.folders.make("vw-e2e-layouts-");
    await call("create", root, "Layouts");
    const original = JSON.stringify({
      schemaVersion: 1,
      placements: [{
        id: "p0", scope: "page", sceneId: "sc_001", anchor: { type: "scene-start" }, preset: "text-image",
        imageFit: "cover", imagePosition: "top", createdAt: at, updatedAt: at,
      }],
    }, null, 4);
    await mkdir(path.join(root, "layouts"), { recursive: true });
    await writeFile(path.join(root, "layouts/layout-overrides.json"), original);
    await app.host.control("/test/dialogs", { answers: [true] });
    const outcome = await call("openAndMigrate", root);
    assert.equal(outcome.ok, true, outcome.value);
    assert.equal(await readFile(path.join(root, "layouts/layout-overrides.v1-backup.json"), "utf8"), original);
    const layouts = await readJson(root, "layouts/layout-overrides.json");
    assert.equal(layouts.schemaVersion, 2);
    assert.deepEqual(layouts.directives.map((directive) => [directive.chapterId, directive.presetId]), [["ch_001", "text-illustration"]]);
    assert.equal(layouts.migration.backupCreated, true);
    const reopened = await call("open", root);
    assert.equal(reopened.ok, true, reopened.value);
    assert.equal(reopened.value.migrationRequired, false);
  });

  it("opens with a damaged session set aside, and says so", async () => {
    const root = await app.folders.make("vw-e2e-damaged-");
    await call("create", root, "Damaged");
    await writeFile(path.join(root, ".vellumwick/session.json"), "{ torn");
    const opened = await call("open", root);
    assert.equal(opened.ok, true, opened.value);
    const aside = (await readdir(path.join(root, ".vellumwick"))).filter((name) => name.startsWith("session.damaged-"));
    assert.equal(aside.length, 1);
    assert.equal(await readFile(path.join(root, ".vellumwick", aside[0]), "utf8"), "{ torn");
    assert.deepEqual(opened.value.recordNotices, [
      `Project file '.vellumwick/session.json' was damaged and has been set aside as '.vellumwick/${aside[0]}'; its defaults are in use.`,
    ]);
  });

  it("opens with a damaged journal set aside, and says so once", async () => {
    const root = await app.folders.make("vw-e2e-journal-");
    await call("create", root, "Journal");
    await mkdir(path.join(root, ".vellumwick/transactions"), { recursive: true });
    await writeFile(path.join(root, ".vellumwick/transactions/t1.json"), "{ torn");
    const opened = await call("open", root);
    assert.equal(opened.ok, true, opened.value);
    const aside = (await readdir(path.join(root, ".vellumwick/transactions"))).filter((name) => name.startsWith("t1.json.damaged-"));
    assert.equal(aside.length, 1);
    assert.equal(opened.value.recordNotices.length, 1);
    assert.ok(
      opened.value.recordNotices[0].startsWith(
        `Transaction journal '.vellumwick/transactions/t1.json' was damaged and has been set aside as '.vellumwick/transactions/${aside[0]}'; it was not replayed: `,
      ),
      opened.value.recordNotices[0],
    );
    const again = await call("open", root);
    assert.deepEqual(again.value.recordNotices, []);
  });

  it("stops on a damaged scene with its text", async () => {
    const root = await app.folders.make("vw-e2e-scene-");
    await call("create", root, "Broken");
    const scenePath = path.join(root, "manuscript/scenes/scene-sc_001.json");
    const scene = JSON.parse(await readFile(scenePath, "utf8"));
    await writeFile(scenePath, JSON.stringify({ ...scene, content: { type: "paragraph" } }));
    const opened = await call("open", root);
    assert.equal(opened.ok, false);
    assert.match(opened.value, /TipTap root must be a doc/);
  });
});
