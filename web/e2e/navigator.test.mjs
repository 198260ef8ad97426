// The manuscript navigator, the scene folio and the status bar in Chromium through the
// test host: every operation is checked on the files it leaves on disk after the save.
import assert from "node:assert/strict";
import { access, rm, writeFile } from "node:fs/promises";
import path from "node:path";
import { describe, it } from "node:test";

import { useBrowserFixture } from "./fixture.mjs";
import { logOf, openApp, startHost } from "./harness.mjs";
import { beginBook as beginBookIn, leaveStudy, logUntilNow as logNow, readJson, until } from "./pageSteps.mjs";

// The status bar's figures follow the browser's locale; these tests read them in en-US.
process.env.LANG = "en_US.UTF-8";
process.env.LANGUAGE = "en_US";

const scenePath = (id) => `manuscript/scenes/scene-${id}.json`;
const chapterPath = (id) => `manuscript/chapters/chapter-${id}.json`;
const writeCommands = ["write_project_file", "atomic_write_project_records"];

// The opening ritual would stand over the workspace at every opening.
const app = useBrowserFixture({
  prompts: true,
  fresh: true,
  stored: { "vellumwick-writing-preferences": JSON.stringify({ openingRitual: false }) },
});

const exists = (root, relative) => access(path.join(root, relative)).then(() => true, () => false);
const saveStatus = () => app.page.locator(".save-status").getAttribute("data-status");

/** Saves now and waits until the save is done. */
async function save() {
  await app.page.keyboard.press("Control+s");
  await until("saved", async () => (await saveStatus()) === "saved");
}

const logUntilNow = (names) => logNow(app.page, app.host, names);

const beginBook = async (title) =>
  beginBookIn(app.page, app.host, app.promptAnswers, { folder: await app.folders.make("vw-e2e-navigator-"), title, shown: ".navigator-content" });

/**
 * Rewrites the closed project's manuscript: `chapters` as [id, title, [[sceneId, title, words]…]],
 * `loose` as [[sceneId, title, words]…], every chapter expanded, `active` the active scene.
 */
async function layOut(folder, { chapters, loose = [], active }) {
  const manifest = await readJson(folder, "project.json");
  const chapterTemplate = await readJson(folder, chapterPath("ch_001"));
  const sceneTemplate = await readJson(folder, scenePath("sc_001"));
  await rm(path.join(folder, chapterPath("ch_001")));
  await rm(path.join(folder, scenePath("sc_001")));
  const write = (relative, value) => writeFile(path.join(folder, relative), JSON.stringify(value, null, 2));
  const writeScene = async ([id, title, words = 0], chapterId) => {
    const { chapterId: _old, ...scene } = sceneTemplate;
    await write(scenePath(id), {
      ...scene,
      id,
      title,
      ...(chapterId === undefined ? {} : { chapterId }),
      statistics: { wordCount: words, characterCount: 0 },
    });
  };
  for (const [id, title, scenes] of chapters) {
    await write(chapterPath(id), { ...chapterTemplate, id, title, sceneOrder: scenes.map(([sceneId]) => sceneId) });
    for (const scene of scenes) await writeScene(scene, id);
  }
  for (const scene of loose) await writeScene(scene, undefined);
  manifest.manuscript = { chapterOrder: chapters.map(([id]) => id), looseSceneOrder: loose.map(([id]) => id) };
  await write("project.json", manifest);
  const session = await readJson(folder, ".vellumwick/session.json");
  await write(".vellumwick/session.json", { ...session, activeSceneId: active, expandedChapterIds: chapters.map(([id]) => id) });
}

/** A book laid out as `layout`, open in the workspace. */
async function openLaidOut(title, layout) {
  const folder = await beginBook(title);
  await app.page.getByRole("button", { name: "Close", exact: true }).click();
  await app.page.waitForSelector(".library");
  await layOut(folder, layout);
  await app.page.locator(".library-book-face").first().click();
  await leaveStudy(app.page);
  await app.page.waitForSelector(".navigator-content");
  await app.host.control("/test/reset", {});
  return folder;
}

const kThreeChapters = {
  chapters: [
    ["ch_a", "Arrival", [["sc_a1", "Dock"], ["sc_a2", "Inn"], ["sc_a3", "Market"]]],
    ["ch_b", "Storm", [["sc_b1", "Squall"]]],
    ["ch_c", "Calm", []],
  ],
  loose: [["sc_l1", "Stray"], ["sc_l2", "Fragment"]],
  active: "sc_a1",
};

const chapterNode = (title) => app.page.locator(".chapter-node", { has: app.page.locator(".chapter-title", { hasText: title }) });
const sceneRow = (title) => app.page.locator(".scene-row", { has: app.page.locator(".scene-select", { hasText: title }) });
const chapterButton = (title, name) => chapterNode(title).locator(".chapter-row button", { hasText: name }).first();
const sceneButton = (title, name) => sceneRow(title).locator("button", { hasText: name }).first();
const manuscriptOnDisk = async (folder) => (await readJson(folder, "project.json")).manuscript;
const questions = async () => (await logOf(app.host, ["plugin:dialog|message"])).map((entry) => entry.args.message);

describe("adding", () => {
  it("numbers a new chapter after those in the order, also after a deletion", async () => {
    const folder = await openLaidOut("Counting Book", kThreeChapters);
    await app.page.getByRole("button", { name: "+ Chapter" }).click();
    await save();
    let { chapterOrder } = await manuscriptOnDisk(folder);
    assert.equal(chapterOrder.length, 4);
    const fourth = chapterOrder[3];
    assert.equal((await readJson(folder, chapterPath(fourth))).title, "Chapter 4");
    assert.ok((await readJson(folder, ".vellumwick/session.json")).expandedChapterIds.includes(fourth));

    await app.host.control("/test/dialogs", { answers: [true, true] });
    await chapterButton("Calm", "x").click();
    await until("the chapter file removed", async () => !(await exists(folder, chapterPath("ch_c"))));
    await app.page.getByRole("button", { name: "+ Chapter" }).click();
    await save();
    ({ chapterOrder } = await manuscriptOnDisk(folder));
    assert.deepEqual(chapterOrder.slice(0, 3), ["ch_a", "ch_b", fourth]);
    assert.equal((await readJson(folder, chapterPath(chapterOrder[3]))).title, "Chapter 4");
  });

  it("adds a scene to a chapter's end and a loose scene, each made active, the chapter left as it was", async () => {
    const folder = await openLaidOut("Adding Book", kThreeChapters);
    await chapterButton("Storm", "+").click();
    await save();
    const storm = await readJson(folder, chapterPath("ch_b"));
    assert.equal(storm.sceneOrder.length, 2);
    const added = await readJson(folder, scenePath(storm.sceneOrder[1]));
    assert.deepEqual([added.title, added.status, added.chapterId, added.tags], ["New Scene", "draft", "ch_b", []]);
    assert.match(added.id, /^sc_[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}$/);
    let session = await readJson(folder, ".vellumwick/session.json");
    assert.equal(session.activeSceneId, added.id);

    await app.page.locator(".loose-scenes .chapter-row button", { hasText: "+" }).click();
    await save();
    const { looseSceneOrder } = await manuscriptOnDisk(folder);
    assert.deepEqual(looseSceneOrder.slice(0, 2), ["sc_l1", "sc_l2"]);
    const loose = await readJson(folder, scenePath(looseSceneOrder[2]));
    assert.equal("chapterId" in loose, false);
    session = await readJson(folder, ".vellumwick/session.json");
    assert.equal(session.activeSceneId, loose.id);
    assert.equal(await app.page.locator(".scene-row.active .scene-select").getAttribute("aria-current"), "page");
    assert.equal(await app.page.locator(".scene-row.active").getAttribute("class"), "scene-row loose-scene-row active");
  });
});

describe("renaming", () => {
  for (const [name, answer, expected] of [
    ["a trimmed answer", "  The Harbour  ", "The Harbour"],
    ["a blank answer", "   ", "Arrival"],
    ["a cancelled prompt", null, "Arrival"],
  ]) {
    it(`renames a chapter with ${name}`, async () => {
      const folder = await openLaidOut("Renaming Book", kThreeChapters);
      app.promptAnswers.push(answer);
      await chapterButton("Arrival", "F2").click();
      await app.page.keyboard.press("Control+s");
      await until("saved", async () => ["saved", "idle"].includes(await saveStatus()));
      assert.equal((await readJson(folder, chapterPath("ch_a"))).title, expected);
      assert.equal(await chapterNode(expected).count(), 1);
    });
  }

  it("renames a chapter's scene by a double click, and a loose scene not at all", async () => {
    const folder = await openLaidOut("Renaming Scenes", kThreeChapters);
    app.promptAnswers.push("Quay");
    await sceneRow("Inn").locator(".scene-select").dblclick();
    await sceneRow("Quay").waitFor();
    await save();
    assert.equal((await readJson(folder, scenePath("sc_a2"))).title, "Quay");
    await sceneRow("Stray").locator(".scene-select").dblclick();
    await save();
    assert.equal((await readJson(folder, scenePath("sc_l1"))).title, "Stray");
    assert.equal(await sceneRow("Stray").locator("button").count(), 1);
  });
});

describe("titles", () => {
  it("end in an ellipsis only while they do not fit: as the panel narrows and widens, and after a rename", async () => {
    const long = "The walk up from the harbour at dusk";
    await openLaidOut("Title Book", { chapters: [["ch_a", "Arrival", [["sc_a1", "Dock"], ["sc_a2", long]]]], active: "sc_a1" });
    // Per title: whether it clips to an ellipsis, and whether its whole text fits its box.
    const titles = () =>
      app.page.evaluate(() =>
        Object.fromEntries(
          [...document.querySelectorAll(".navigator-content .scene-select, .navigator-content .chapter-title")].map((element) => {
            const style = getComputedStyle(element);
            return [element.textContent, { ellipsis: style.overflow === "hidden" && style.textOverflow === "ellipsis", fits: element.scrollWidth <= element.clientWidth }];
          }),
        ),
      );
    const width = app.page.locator(".navigator-panel .panel-resizer");
    // Once the panel's width has stopped moving (it eases to a new width) and a frame
    // has been painted since: the observer sees each new size before its paint.
    const settled = async () => {
      await app.page.evaluate(
        () =>
          new Promise((resolve) => {
            const panel = document.querySelector(".navigator-panel");
            let last = -1;
            let still = 0;
            const step = () => {
              const now = panel.getBoundingClientRect().width;
              still = now === last ? still + 1 : 0;
              last = now;
              if (still >= 3) resolve();
              else requestAnimationFrame(step);
            };
            requestAnimationFrame(step);
          }),
      );
      return titles();
    };
    await width.fill("180");
    const narrow = await settled();
    assert.deepEqual(narrow[long], { ellipsis: true, fits: false });
    assert.deepEqual(narrow.Dock, { ellipsis: false, fits: true });
    for (const [title, { ellipsis, fits }] of Object.entries(narrow)) assert.equal(ellipsis, !fits, title);
    await width.fill("420");
    assert.deepEqual((await settled())[long], { ellipsis: false, fits: true });
    app.promptAnswers.push(`${long}, and the long night that followed it`);
    await sceneRow(long).locator(".scene-select").dblclick();
    await sceneRow("the long night").waitFor();
    const renamed = await settled();
    assert.deepEqual(renamed[`${long}, and the long night that followed it`], { ellipsis: true, fits: false });
  });
});

describe("reordering", () => {
  it("leaves the ends as they are and swaps inside, for chapters and for a chapter's scenes", async () => {
    const folder = await openLaidOut("Ordering Book", kThreeChapters);
    await chapterButton("Arrival", "↑").click();
    await chapterButton("Calm", "↓").click();
    await sceneButton("Dock", "↑").click();
    await sceneButton("Market", "↓").click();
    assert.deepEqual(await logUntilNow(writeCommands), []);
    assert.equal(await saveStatus(), "saved");

    await chapterButton("Storm", "↑").click();
    await save();
    assert.deepEqual((await manuscriptOnDisk(folder)).chapterOrder, ["ch_b", "ch_a", "ch_c"]);
    await chapterButton("Storm", "↓").click();
    await chapterButton("Storm", "↓").click();
    await save();
    assert.deepEqual((await manuscriptOnDisk(folder)).chapterOrder, ["ch_a", "ch_c", "ch_b"]);

    await sceneButton("Dock", "↓").click();
    await save();
    assert.deepEqual((await readJson(folder, chapterPath("ch_a"))).sceneOrder, ["sc_a2", "sc_a1", "sc_a3"]);
    await sceneButton("Market", "↑").click();
    await save();
    assert.deepEqual((await readJson(folder, chapterPath("ch_a"))).sceneOrder, ["sc_a2", "sc_a3", "sc_a1"]);
  });

  it("moves a scene to the end of the loose scenes and back to the end of a chapter", async () => {
    const folder = await openLaidOut("Moving Book", kThreeChapters);
    await app.page.getByLabel("Move Inn").selectOption({ label: "Loose" });
    await save();
    assert.deepEqual(await manuscriptOnDisk(folder), {
      chapterOrder: ["ch_a", "ch_b", "ch_c"],
      looseSceneOrder: ["sc_l1", "sc_l2", "sc_a2"],
    });
    assert.deepEqual((await readJson(folder, chapterPath("ch_a"))).sceneOrder, ["sc_a1", "sc_a3"]);
    assert.equal("chapterId" in (await readJson(folder, scenePath("sc_a2"))), false);
    assert.equal(await app.page.getByLabel("Move Inn").inputValue(), "");

    // The selector lists the other chapters once it is in use, as a click or the focus puts it.
    await app.page.getByLabel("Move Inn").focus();
    await app.page.getByLabel("Move Inn").selectOption({ label: "Storm" });
    await save();
    assert.deepEqual((await readJson(folder, chapterPath("ch_b"))).sceneOrder, ["sc_b1", "sc_a2"]);
    assert.equal((await readJson(folder, scenePath("sc_a2"))).chapterId, "ch_b");
    assert.deepEqual((await manuscriptOnDisk(folder)).looseSceneOrder, ["sc_l1", "sc_l2"]);
  });

  it("lists every chapter in a scene's move selector only while it is in use: pressed, or holding the focus", async () => {
    await openLaidOut("Listing Book", kThreeChapters);
    const listed = (title) => app.page.getByLabel(`Move ${title}`).locator("option").allInnerTexts();
    const all = ["Loose", "Arrival", "Storm", "Calm"];
    assert.deepEqual(await listed("Inn"), ["Loose", "Arrival"]);
    assert.deepEqual(await listed("Stray"), ["Loose"]);
    await app.page.getByLabel("Move Stray").click();
    assert.deepEqual(await listed("Stray"), all);
    await app.page.keyboard.press("Escape");
    await app.page.getByLabel("Move Inn").focus();
    assert.deepEqual(await listed("Stray"), ["Loose"]);
    assert.deepEqual(await listed("Inn"), all);
  });
});

describe("deleting", () => {
  it("deletes a scene only after Yes, removing its file after the records are saved", async () => {
    const folder = await openLaidOut("Deleting Book", kThreeChapters);
    await app.host.control("/test/dialogs", { answers: [false] });
    await sceneButton("Inn", "x").click();
    await until("the question", async () => (await questions()).length === 1);
    assert.deepEqual(await questions(), ['Delete scene "Inn"? You can undo this from the Manuscript panel.']);
    assert.deepEqual(await logUntilNow([...writeCommands, "delete_project_file"]), []);
    assert.equal(await app.page.locator(".undo-delete").count(), 0);

    await app.host.control("/test/dialogs", { answers: [true] });
    await sceneButton("Inn", "x").click();
    await until("the file removed", async () => !(await exists(folder, scenePath("sc_a2"))));
    assert.deepEqual((await readJson(folder, chapterPath("ch_a"))).sceneOrder, ["sc_a1", "sc_a3"]);
    const calls = await logOf(app.host, [...writeCommands, "delete_project_file"]);
    assert.deepEqual(calls.at(-1), { command: "delete_project_file", args: { root: folder, relativePath: scenePath("sc_a2") } });
    assert.ok(calls.slice(0, -1).some((call) => call.args.relativePath === chapterPath("ch_a")));
    assert.equal(await app.page.locator(".undo-delete").textContent(), 'Undo deletion of "Inn"');
    // The first scene of the table is active after a deletion: the loose scenes come first at opening.
    assert.equal((await readJson(folder, ".vellumwick/session.json")).activeSceneId, "sc_l1");
  });

  for (const [name, answers, expected] of [
    ["keeping its scenes as loose scenes", [false, true], "keep"],
    ["with its scenes", [true, true], "delete"],
    ["not at all when the second question is declined", [false, false], "none"],
  ]) {
    it(`deletes a chapter ${name}`, async () => {
      const folder = await openLaidOut("Chapter Deleting Book", kThreeChapters);
      await app.host.control("/test/dialogs", { answers });
      await chapterButton("Arrival", "x").click();
      await until("both questions", async () => (await questions()).length === 2);
      assert.deepEqual(await questions(), [
        'Delete "Arrival"?\nOK deletes its scenes. Cancel moves them to Loose Scenes.',
        answers[0] ? "Confirm deleting the chapter and all its scenes." : "Confirm deleting the chapter and moving its scenes to Loose Scenes.",
      ]);
      if (expected === "none") {
        assert.deepEqual(await logUntilNow([...writeCommands, "delete_project_file"]), []);
        assert.equal(await app.page.locator(".undo-delete").count(), 0);
        assert.equal(await exists(folder, chapterPath("ch_a")), true);
        return;
      }
      await until("the chapter file removed", async () => !(await exists(folder, chapterPath("ch_a"))));
      const manuscript = await manuscriptOnDisk(folder);
      assert.deepEqual(manuscript.chapterOrder, ["ch_b", "ch_c"]);
      const removed = (await logOf(app.host, ["delete_project_file"])).map((call) => call.args.relativePath);
      if (expected === "keep") {
        assert.deepEqual(manuscript.looseSceneOrder, ["sc_l1", "sc_l2", "sc_a1", "sc_a2", "sc_a3"]);
        for (const id of ["sc_a1", "sc_a2", "sc_a3"]) assert.equal("chapterId" in (await readJson(folder, scenePath(id))), false);
        assert.deepEqual(removed, [chapterPath("ch_a")]);
        assert.equal((await readJson(folder, ".vellumwick/session.json")).activeSceneId, "sc_a1");
      } else {
        assert.deepEqual(manuscript.looseSceneOrder, ["sc_l1", "sc_l2"]);
        assert.deepEqual(removed, [scenePath("sc_a1"), scenePath("sc_a2"), scenePath("sc_a3"), chapterPath("ch_a")]);
        for (const id of ["sc_a1", "sc_a2", "sc_a3"]) assert.equal(await exists(folder, scenePath(id)), false);
        assert.equal((await readJson(folder, ".vellumwick/session.json")).activeSceneId, "sc_l1");
      }
      assert.equal(await app.page.locator(".undo-delete").textContent(), 'Undo deletion of "Arrival"');
    });
  }

  it("keeps the file when the save after a deletion fails", async () => {
    const folder = await openLaidOut("Failing Book", kThreeChapters);
    await app.host.control("/test/fail", { command: "write_project_file", error: "Disk full (os error 28)", times: 1 });
    await app.host.control("/test/dialogs", { answers: [true] });
    await sceneButton("Inn", "x").click();
    await app.page.locator(".global-error").waitFor();
    assert.match(await app.page.locator(".global-error").textContent(), /^Save failed: Disk full \(os error 28\)/);
    assert.deepEqual(await logUntilNow(["delete_project_file"]), []);
    assert.equal(await exists(folder, scenePath("sc_a2")), true);
    assert.deepEqual((await readJson(folder, chapterPath("ch_a"))).sceneOrder, ["sc_a1", "sc_a2", "sc_a3"]);
  });

  it("shows the No scenes card after the last scene goes", async () => {
    const folder = await openLaidOut("Lonely Book", { chapters: [["ch_a", "Only", [["sc_a1", "Alone"]]]], active: "sc_a1" });
    await app.host.control("/test/dialogs", { answers: [true] });
    await sceneButton("Alone", "x").click();
    await app.page.locator(".welcome-card h2", { hasText: "No scenes" }).waitFor();
    await until("the file removed", async () => !(await exists(folder, scenePath("sc_a1"))));
    assert.equal("activeSceneId" in (await readJson(folder, ".vellumwick/session.json")), false);
  });
});

describe("undoing a deletion", () => {
  it("puts the scene back in its place, active again, keeping edits made after the deletion", async () => {
    const folder = await openLaidOut("Undo Book", { ...kThreeChapters, active: "sc_a2" });
    await app.host.control("/test/dialogs", { answers: [true] });
    await sceneButton("Inn", "x").click();
    await until("the file removed", async () => !(await exists(folder, scenePath("sc_a2"))));
    app.promptAnswers.push("Stormfront");
    await chapterButton("Storm", "F2").click();
    await chapterNode("Stormfront").waitFor();
    // The deletion made the first scene of the table active; its title is edited in the folio.
    assert.equal(await app.page.locator(".active-scene-title").textContent(), "Stray");
    await app.page.locator(".folio-form").getByLabel("Title").fill("Stray Dog");
    await sceneRow("Stray Dog").waitFor();

    await app.page.locator(".undo-delete").click();
    await app.page.locator(".undo-delete").waitFor({ state: "detached" });
    await until("saved", async () => (await saveStatus()) === "saved");
    assert.deepEqual((await readJson(folder, chapterPath("ch_a"))).sceneOrder, ["sc_a1", "sc_a2", "sc_a3"]);
    assert.equal((await readJson(folder, scenePath("sc_a2"))).title, "Inn");
    assert.equal((await readJson(folder, scenePath("sc_l1"))).title, "Stray Dog");
    assert.equal((await readJson(folder, chapterPath("ch_b"))).title, "Stormfront");
    assert.equal((await readJson(folder, ".vellumwick/session.json")).activeSceneId, "sc_a2");
    assert.equal(await app.page.locator(".active-scene-title").textContent(), "Inn");
  });

  it("puts a deleted chapter back with its scenes and files, and is offered again after reopening", async () => {
    const folder = await openLaidOut("Undo Chapter Book", kThreeChapters);
    await app.host.control("/test/dialogs", { answers: [true, true] });
    await chapterButton("Arrival", "x").click();
    await until("the chapter file removed", async () => !(await exists(folder, chapterPath("ch_a"))));
    await app.page.getByRole("button", { name: "Close", exact: true }).click();
    await app.page.waitForSelector(".library");
    await app.page.locator(".library-book-face").first().click();
    await leaveStudy(app.page);
    await app.page.locator(".undo-delete").click();
    await app.page.locator(".undo-delete").waitFor({ state: "detached" });
    await until("saved", async () => (await saveStatus()) === "saved");
    assert.deepEqual(await manuscriptOnDisk(folder), {
      chapterOrder: ["ch_a", "ch_b", "ch_c"],
      looseSceneOrder: ["sc_l1", "sc_l2"],
    });
    assert.deepEqual((await readJson(folder, chapterPath("ch_a"))).sceneOrder, ["sc_a1", "sc_a2", "sc_a3"]);
    for (const id of ["sc_a1", "sc_a2", "sc_a3"]) assert.equal((await readJson(folder, scenePath(id))).chapterId, "ch_a");
  });

  it("keeps the undo button when the undo cannot be saved", async () => {
    await openLaidOut("Undo Failing Book", kThreeChapters);
    await app.host.control("/test/dialogs", { answers: [true] });
    await sceneButton("Inn", "x").click();
    await app.page.locator(".undo-delete").waitFor();
    await until("saved", async () => (await saveStatus()) === "saved");
    await app.host.control("/test/fail", { command: "write_project_file", error: "Disk full (os error 28)", times: 1 });
    await app.page.locator(".undo-delete").click();
    await app.page.locator(".global-error").waitFor();
    assert.equal(await app.page.locator(".undo-delete").count(), 1);
  });
});

describe("the folio", () => {
  it("never stores an empty title and stores a typed one", async () => {
    const folder = await openLaidOut("Folio Book", kThreeChapters);
    const title = app.page.locator(".folio-form").getByLabel("Title");
    await title.fill("");
    await save();
    assert.equal((await readJson(folder, scenePath("sc_a1"))).title, "Dock");
    assert.equal(await sceneRow("Dock").count(), 1);
    await title.pressSequentially("Pier");
    await save();
    assert.equal((await readJson(folder, scenePath("sc_a1"))).title, "Pier");
    assert.equal(await app.page.locator(".status-scene-title").textContent(), "Pier");
  });

  it("stores tags split at commas and shows them joined", async () => {
    const folder = await openLaidOut("Tag Book", kThreeChapters);
    const tags = app.page.locator(".folio-form").getByLabel("Tags");
    await tags.pressSequentially("a, b,, c ");
    assert.equal(await tags.inputValue(), "a, b,, c ");
    await app.page.locator(".folio-form").getByLabel("Synopsis").fill("Arrival at night.");
    assert.equal(await tags.inputValue(), "a, b, c");
    await app.page.locator(".folio-form").getByLabel("Status").selectOption("revised");
    await save();
    const scene = await readJson(folder, scenePath("sc_a1"));
    assert.deepEqual([scene.tags, scene.synopsis, scene.status], [["a", "b", "c"], "Arrival at night.", "revised"]);
  });

  it("stores two lines of notes as one paragraph and reads them back", async () => {
    const folder = await openLaidOut("Notes Book", kThreeChapters);
    await app.page.locator(".folio-tabs button", { hasText: "notes" }).click();
    assert.equal(await app.page.locator(".folio-tabs button.active").textContent(), "notes");
    await app.page.getByLabel("Scene notes").fill("first line\nsecond line");
    await save();
    assert.deepEqual((await readJson(folder, scenePath("sc_a1"))).notes, {
      type: "doc",
      content: [{ type: "paragraph", content: [{ type: "text", text: "first line\nsecond line" }] }],
    });
    await app.page.getByRole("button", { name: "Close", exact: true }).click();
    await app.page.waitForSelector(".library");
    await app.page.locator(".library-book-face").first().click();
    await leaveStudy(app.page);
    await app.page.locator(".folio-tabs button", { hasText: "notes" }).click();
    assert.equal(await app.page.getByLabel("Scene notes").inputValue(), "first line\nsecond line");
  });

  it("shows notes of several blocks whole and keeps every line when one is edited", async () => {
    const folder = await openLaidOut("Block Notes Book", kThreeChapters);
    await app.page.getByRole("button", { name: "Close", exact: true }).click();
    await app.page.waitForSelector(".library");
    const scene = await readJson(folder, scenePath("sc_a1"));
    const paragraph = (text) => ({ type: "paragraph", content: [{ type: "text", text }] });
    scene.notes = { type: "doc", content: [paragraph("one"), paragraph("two"), paragraph("three")] };
    await writeFile(path.join(folder, scenePath("sc_a1")), JSON.stringify(scene, null, 2));
    await app.page.locator(".library-book-face").first().click();
    await leaveStudy(app.page);
    await app.page.locator(".folio-tabs button", { hasText: "notes" }).click();
    const notes = app.page.getByLabel("Scene notes");
    assert.equal(await notes.inputValue(), "one\ntwo\nthree");
    await notes.press("Control+End");
    await notes.pressSequentially("!");
    await save();
    assert.deepEqual((await readJson(folder, scenePath("sc_a1"))).notes.content, [paragraph("one\ntwo\nthree!")]);
  });

  it("shows the images, the world links by type and the book's figures", async () => {
    await openLaidOut("Tabs Book", kThreeChapters);
    await app.page.locator(".folio-tabs button", { hasText: "images" }).click();
    assert.equal(await app.page.locator(".folio-images p").first().textContent(), "No images attached to this scene.");
    await app.page.locator(".folio-tabs button", { hasText: "world" }).click();
    assert.deepEqual(await app.page.locator(".scene-world-section > summary").allTextContents(), ["characters", "locations", "lores", "magics"]);
    await app.page.locator(".folio-tabs button", { hasText: "book" }).click();
    assert.deepEqual(await app.page.locator(".book-stats dt, .book-stats dd").allTextContents(), [
      "Pages", "0", "Spreads", "0", "Pagination", "Active scene",
    ]);
  });
});

describe("the status bar", () => {
  const kCounted = {
    chapters: [["ch_a", "Arrival", [["sc_a1", "Dock", 1234], ["sc_a2", "Inn", 10000]]], ["ch_b", "Storm", [["sc_b1", "Squall", 5]]]],
    loose: [["sc_l1", "Stray", 20000]],
    active: "sc_a1",
  };
  const items = () => app.page.locator(".status-bar > *").allTextContents();

  it("shows the stored counts with en-US digit grouping, the loose scenes in the project's", async () => {
    assert.equal(await app.page.evaluate(() => navigator.language), "en-US");
    await openLaidOut("Counted Book", kCounted);
    assert.deepEqual(await items(), ["Dock", "Scene 1,234 words", "Chapter 11,234", "Project 31,239", "saved"]);
    await sceneRow("Stray").locator(".scene-select").click();
    await app.page.locator(".status-scene-title", { hasText: "Stray" }).waitFor();
    assert.deepEqual(await items(), ["Stray", "Scene 20,000 words", "Chapter 0", "Project 31,239", "saved"]);
  });

  it("shows the spread only in book mode, 1/0 while there are no spreads", async () => {
    await openLaidOut("Spread Book", kCounted);
    await app.page.keyboard.press("Control+2");
    await app.page.locator(".status-bar span", { hasText: "Spread" }).waitFor();
    assert.ok((await items()).includes("Spread 1/0"));
    await app.page.keyboard.press("Control+1");
    await app.page.locator(".status-bar span", { hasText: "Spread" }).waitFor({ state: "detached" });
  });
});

describe("a crash between a deletion and its save", () => {
  it("leaves a project that still opens, with the scene still there", async () => {
    const folder = await openLaidOut("Crash Book", kThreeChapters);
    await app.host.control("/test/delay", { command: "write_project_file", ms: 30_000 });
    await app.host.control("/test/dialogs", { answers: [true] });
    await sceneButton("Inn", "x").click();
    // The confirmation is answered and the save has begun but not written anything.
    await until("the save under way", async () => (await logOf(app.host, ["write_project_file"])).length > 0);
    assert.deepEqual(await logOf(app.host, ["delete_project_file"]), []);
    app.host.kill("SIGKILL");
    await app.host.exited;
    await app.host.stop();

    app.host = await startHost();
    assert.equal(await exists(folder, scenePath("sc_a2")), true);
    await openApp(app.page, app.host);
    await app.host.control("/test/dialogs", { answers: [folder] });
    await app.page.getByRole("button", { name: "Open another book" }).click();
    await leaveStudy(app.page);
    await app.page.waitForSelector(".navigator-content");
    assert.equal(await sceneRow("Inn").count(), 1);
    assert.deepEqual((await readJson(folder, chapterPath("ch_a"))).sceneOrder, ["sc_a1", "sc_a2", "sc_a3"]);
  });
});
