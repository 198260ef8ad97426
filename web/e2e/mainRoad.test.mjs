// The writer's main road in Chromium through the test host: begin a book, write,
// close, reopen from the library; the workspace shortcuts; the recent list's limit
// and order; taking a book off the list. Screenshots go to build/test-results/screenshots/.
import assert from "node:assert/strict";
import { cp, readFile, writeFile } from "node:fs/promises";
import path from "node:path";
import { describe, it } from "node:test";

import { useBrowserFixture } from "./fixture.mjs";
import { logOf } from "./harness.mjs";
import { beginBook as beginBookIn, hashes, leaveStudy, logUntilNow as logNow, readJson, until } from "./pageSteps.mjs";

const kRecentKey = "vellumwick-recent-projects-v1";
const scenePath = (id) => `manuscript/scenes/scene-${id}.json`;
const writeCommands = ["write_project_file", "atomic_write_project_records"];

const app = useBrowserFixture({ prompts: true, screenshots: true, fresh: true });

const tempFolder = (prefix = "vw-e2e-book-") => app.folders.make(prefix);

async function screenshot(name, target = app.page) {
  const file = path.join(app.screenshotDir, `${name}.png`);
  await target.screenshot({ path: file });
  console.log(`screenshot: ${file}`);
}

/** Begins a new book through the library's button, the prompts and the folder dialog. */
async function beginBook(title, author = "") {
  const folder = await beginBookIn(app.page, app.host, app.promptAnswers, { folder: await tempFolder(), title, author });
  await passGreeting();
  return folder;
}

/** Every opening greets the writer; the road goes on past the greeting. */
async function passGreeting() {
  await app.page.getByRole("button", { name: "Continue writing" }).click();
  await app.page.getByRole("dialog", { name: "Project opening" }).waitFor({ state: "detached" });
  await leaveStudy(app.page);
}

const saveStatus = () => app.page.locator(".save-status").getAttribute("data-status");

/** Waits until the scene file holds `text` and the status bar says "saved" (a guard, not a measurement). */
async function waitSavedWith(folder, sceneId, text) {
  for (let attempt = 0; attempt < 200; attempt++) {
    const onDisk = await readFile(path.join(folder, scenePath(sceneId)), "utf8").catch(() => "");
    if (onDisk.includes(text) && (await saveStatus()) === "saved") return JSON.parse(onDisk);
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
  throw new Error(`scene ${sceneId} never saved with ${JSON.stringify(text)}`);
}

/** A command marker: commands run in arrival order, so every write asked for before it is logged before it. */
const logUntilNow = () => logNow(app.page, app.host, writeCommands);

async function typeParagraph() {
  await app.page.click(".draft-editor");
  await app.page.keyboard.type("Night fell ");
  await app.page.keyboard.press("Control+b");
  await app.page.keyboard.type("softly");
  await app.page.keyboard.press("Control+b");
  await app.page.keyboard.type(" over the ");
  await app.page.keyboard.press("Control+i");
  await app.page.keyboard.type("harbour");
  await app.page.keyboard.press("Control+i");
  await app.page.keyboard.type(".");
}

describe("the main road", () => {
  it("begins a book, writes, closes, and finds the words again from the library", async () => {
    await screenshot("library-empty-1366x768");
    const folder = await beginBook("The Lantern Road", "Mara Quill");
    await typeParagraph();
    const scene = await waitSavedWith(folder, "sc_001", "harbour");
    assert.deepEqual(scene.content.content[0].content, [
      { type: "text", text: "Night fell " },
      { type: "text", marks: [{ type: "bold" }], text: "softly" },
      { type: "text", text: " over the " },
      { type: "text", marks: [{ type: "italic" }], text: "harbour" },
      { type: "text", text: "." },
    ]);
    for (const [width, height] of [[1366, 768], [1920, 1080]]) {
      await app.page.setViewportSize({ width, height });
      await screenshot(`shell-${width}x${height}`);
      await screenshot(`editor-${width}x${height}`, app.page.locator(".workspace-section"));
    }
    await app.page.setViewportSize({ width: 1366, height: 768 });

    await app.page.getByRole("button", { name: "Close", exact: true }).click();
    await app.page.waitForSelector(".library");
    const session = await readJson(folder, ".vellumwick/session.json");
    assert.equal(session.completedSessionCount, 1);
    assert.equal(session.lastWritingSession.wordsAdded, 6);
    assert.deepEqual(session.lastWritingSession.editedSceneIds, ["sc_001"]);
    assert.equal(await app.page.locator(".continue-card h2").textContent(), "The Lantern Road");
    assert.match(await app.page.locator(".library-book-meta").first().textContent(), /^6 words\s*Last opened today$/);
    for (const [width, height] of [[1366, 768], [1920, 1080]]) {
      await app.page.setViewportSize({ width, height });
      await screenshot(`library-${width}x${height}`);
    }
    await app.page.setViewportSize({ width: 1366, height: 768 });

    await app.page.locator(".library-book-face").first().click();
    await passGreeting();
    await app.page.waitForSelector(".draft-editor");
    assert.equal(await app.page.locator(".draft-editor strong").textContent(), "softly");
    assert.equal(await app.page.locator(".draft-editor em").textContent(), "harbour");
    assert.equal(await app.page.locator(".draft-editor").innerText(), "Night fell softly over the harbour.");
  });

  it("closing writes only the session when nothing else changed", async () => {
    const folder = await beginBook("Quiet Book");
    const before = await hashes(folder);
    await app.host.control("/test/reset", {});
    await app.page.getByRole("button", { name: "Close", exact: true }).click();
    await app.page.waitForSelector(".library");
    const writes = await logOf(app.host, writeCommands);
    assert.deepEqual(writes.map((entry) => entry.args.relativePath), [".vellumwick/session.json"]);
    const after = await hashes(folder);
    for (const file of Object.keys(before)) {
      if (file !== ".vellumwick/session.json") assert.equal(after[file], before[file], file);
    }
  });

  it("keeps a project open and shows the banner with Retry when closing cannot save", async () => {
    await beginBook("Stubborn Book");
    await app.host.control("/test/fail", { command: "write_project_file", error: "Disk full (os error 28)", times: 1 });
    await app.page.getByRole("button", { name: "Close", exact: true }).click();
    const banner = app.page.locator(".global-error");
    await banner.waitFor();
    assert.match(await banner.textContent(), /^Save failed: Disk full \(os error 28\)Retry$/);
    assert.equal(await app.page.locator(".app-header").count(), 1);
    await banner.getByRole("button", { name: "Retry" }).click();
    await app.page.waitForSelector('.save-status[data-status="saved"]');
  });

  it("creating a book with a title of spaces does nothing", async () => {
    app.promptAnswers.push("   ");
    await app.page.getByRole("button", { name: "Begin a new book" }).first().click();
    await app.page.getByRole("button", { name: "Exit" }).waitFor();
    assert.deepEqual(await logOf(app.host, ["plugin:dialog|open", "ensure_new_project"]), []);
    assert.equal(await app.page.locator(".app-header").count(), 0);
  });
});

describe("the workspace shortcuts", () => {
  it("Ctrl+S writes only when something is dirty, and Ctrl+Shift+S never", async () => {
    const folder = await beginBook("Shortcut Book");
    await app.host.control("/test/reset", {});
    await app.page.click(".draft-editor");
    await app.page.keyboard.press("Control+s");
    assert.deepEqual(await logUntilNow(), []);
    await app.page.keyboard.type("Word");
    await app.page.keyboard.press("Control+Shift+S");
    assert.deepEqual(await logUntilNow(), []);
    await app.page.keyboard.press("Control+s");
    // The flush sends the session only after the scene's write returns: wait for it to end.
    await app.page.waitForSelector('.save-status[data-status="saved"]');
    const writes = await logUntilNow();
    assert.deepEqual(writes.map((entry) => entry.args.relativePath), [scenePath("sc_001"), ".vellumwick/session.json"]);
    await waitSavedWith(folder, "sc_001", "Word");
  });

  it("Ctrl+1 and Ctrl+2 switch between the desk and the Open Book", async () => {
    await beginBook("Mode Book");
    const active = () => app.page.locator(".mode-tabs button.active").textContent();
    await app.page.keyboard.press("Control+2");
    assert.equal(await active(), "Open Book");
    await app.page.locator(".book-scene-title").waitFor();
    await app.page.keyboard.press("Control+1");
    assert.equal(await active(), "Desk");
    await app.page.locator(".draft-editor").waitFor();
  });

  it("Ctrl+N adds a scene to the active chapter and Ctrl+Shift+N a chapter", async () => {
    const folder = await beginBook("Growing Book");
    await app.page.click(".draft-editor");
    await app.page.keyboard.press("Control+n");
    await app.page.locator(".active-scene-title", { hasText: "New Scene" }).waitFor();
    await app.page.keyboard.press("Control+Shift+N");
    await app.page.keyboard.press("Control+s");
    await app.page.waitForSelector('.save-status[data-status="saved"]');
    const manifest = await readJson(folder, "project.json");
    assert.equal(manifest.manuscript.chapterOrder.length, 2);
    const first = await readJson(folder, "manuscript/chapters/chapter-ch_001.json");
    assert.equal(first.sceneOrder.length, 2);
    const added = await readJson(folder, `manuscript/chapters/chapter-${manifest.manuscript.chapterOrder[1]}.json`);
    assert.equal(added.title, "Chapter 2");
  });

  it("Ctrl+Alt+L toggles focus mode and Escape leaves it", async () => {
    await beginBook("Focus Book");
    const exit = app.page.getByRole("button", { name: "Exit Wickglass (Esc)" });
    await app.page.keyboard.press("Escape");
    assert.equal(await exit.count(), 0);
    await app.page.keyboard.press("Control+Alt+l");
    await exit.waitFor();
    assert.match(await app.page.locator("main.app-shell").getAttribute("class"), /\bwickglass-mode\b/);
    await app.page.keyboard.press("Escape");
    await exit.waitFor({ state: "detached" });
    await app.page.keyboard.press("Control+Alt+L");
    await exit.click();
    await exit.waitFor({ state: "detached" });
  });

  it("F11 switches the window's full screen, and in the Open Book the reader, which silences the other keys", async () => {
    await beginBook("Reader Book");
    const fullscreen = async () => (await app.host.control("/test/state")).fullscreen;
    const initial = await fullscreen();
    for (const expected of [!initial, initial]) {
      await app.page.keyboard.press("F11");
      await until(`full screen ${expected}`, async () => (await fullscreen()) === expected, 25);
    }

    await app.page.keyboard.press("Control+2");
    await app.page.keyboard.press("F11");
    await app.page.getByRole("button", { name: "Leave the reader" }).waitFor();
    assert.equal(await fullscreen(), true);
    await app.host.control("/test/reset", {});
    await app.page.keyboard.press("Control+1");
    await app.page.keyboard.press("Control+n");
    await app.page.keyboard.press("F11");
    assert.equal(await app.page.getByRole("button", { name: "Leave the reader" }).count(), 1);
    await app.page.keyboard.press("Control+Alt+L"); // focus mode still answers while reading
    await app.page.getByRole("button", { name: "Leave the reader" }).click();
    await app.page.locator(".book-scene-title").waitFor();
    assert.equal(await app.page.locator(".active-scene-title").textContent(), "Opening Scene");
    await app.page.getByRole("button", { name: "Exit Wickglass (Esc)" }).waitFor();
  });
});

describe("the library", () => {
  it("keeps eight books, newest first, and moves a reopened book to the front", async () => {
    const original = await beginBook("Copy 0");
    await app.page.getByRole("button", { name: "Close", exact: true }).click();
    await app.page.waitForSelector(".library");
    const copies = [];
    for (let n = 1; n <= 9; n++) {
      const folder = await tempFolder("vw-e2e-copy-");
      await cp(original, folder, { recursive: true });
      const manifest = await readJson(folder, "project.json");
      manifest.metadata.title = `Copy ${n}`;
      await writeFile(path.join(folder, "project.json"), JSON.stringify(manifest, null, 2));
      copies.push(folder);
      await app.host.control("/test/dialogs", { answers: [folder] });
      const button = n === 1 ? app.page.getByRole("button", { name: "Open another book" }) : app.page.getByRole("button", { name: "Open", exact: true });
      await button.click();
      await passGreeting();
      await app.page.locator(".app-header-project", { hasText: `Copy ${n}` }).waitFor();
    }
    await app.page.getByRole("button", { name: "Close", exact: true }).click();
    await app.page.waitForSelector(".library");
    const titles = () => app.page.locator(".library-book-title").allTextContents();
    assert.deepEqual(await titles(), ["Copy 9", "Copy 8", "Copy 7", "Copy 6", "Copy 5", "Copy 4", "Copy 3", "Copy 2"]);
    await app.page.locator(".library-book-face", { hasText: "Copy 4" }).click();
    await passGreeting();
    await app.page.locator(".app-header-project", { hasText: "Copy 4" }).waitFor();
    await app.page.getByRole("button", { name: "Close", exact: true }).click();
    await app.page.waitForSelector(".library");
    assert.deepEqual(await titles(), ["Copy 4", "Copy 9", "Copy 8", "Copy 7", "Copy 6", "Copy 5", "Copy 3", "Copy 2"]);
    const stored = await app.page.evaluate((key) => JSON.parse(localStorage.getItem(key)), kRecentKey);
    assert.equal(stored[0].path, copies[3]);
  });

  it("removes a book from the list after the question, leaving its folder intact", async () => {
    const folder = await beginBook("Kept Book");
    await app.page.getByRole("button", { name: "Close", exact: true }).click();
    await app.page.waitForSelector(".library");
    const before = await hashes(folder);
    await app.page.getByRole("button", { name: "More actions for Kept Book" }).click();
    await app.host.control("/test/dialogs", { answers: [false] });
    await app.page.getByRole("menuitem", { name: "Remove from this list" }).click();
    await app.page.getByRole("button", { name: "More actions for Kept Book" }).waitFor();
    await app.page.getByRole("button", { name: "More actions for Kept Book" }).click();
    await app.host.control("/test/dialogs", { answers: [true] });
    await app.page.getByRole("menuitem", { name: "Remove from this list" }).click();
    await app.page.getByText("Your library is waiting for its first book.").waitFor();
    const asked = await logOf(app.host, ["plugin:dialog|message"]);
    assert.equal(asked.at(-1).args.message, "Remove “Kept Book” from Your Books?\n\nThe project files will not be deleted.");
    assert.deepEqual(await hashes(folder), before);
  });

  it("marks a book missing when it cannot open, and Locate project opens the mended folder", async () => {
    const folder = await beginBook("Fragile Book");
    await app.page.getByRole("button", { name: "Close", exact: true }).click();
    await app.page.waitForSelector(".library");
    const manifestText = await readFile(path.join(folder, "project.json"), "utf8");
    await writeFile(path.join(folder, "project.json"), "{ broken");
    await app.page.locator(".library-book-face").first().click();
    await app.page.locator(".library-book.missing").waitFor();
    assert.equal(await app.page.locator(".library-book-face").first().isDisabled(), true);
    await app.page.locator(".global-error").waitFor();
    assert.equal(await app.page.locator(".global-error button").count(), 0);
    await writeFile(path.join(folder, "project.json"), manifestText);
    await app.page.getByRole("button", { name: "More actions for Fragile Book" }).click();
    await app.host.control("/test/dialogs", { answers: [folder] });
    await app.page.getByRole("menuitem", { name: "Locate project" }).click();
    await app.page.waitForSelector(".study-workspace");
    await passGreeting();
    const stored = await app.page.evaluate((key) => JSON.parse(localStorage.getItem(key)), kRecentKey);
    assert.deepEqual(stored.map((entry) => [entry.path, entry.missing]), [[folder, false]]);
  });

  it("edits the project identity and saves it to the manifest", async () => {
    const folder = await beginBook("Identity Book");
    await app.page.getByRole("button", { name: "Project Identity" }).click();
    const dialog = app.page.getByRole("dialog", { name: "Project identity" });
    await dialog.getByLabel("Subtitle").fill("A Winter Tale");
    await dialog.getByLabel("Ageing mode").selectOption("manual");
    await dialog.getByLabel("Manual level").selectOption("2");
    assert.equal(await dialog.getByRole("button", { name: "Import emblem…" }).isDisabled(), false);
    await screenshot("identity-1366x768");
    await dialog.getByRole("button", { name: "Done" }).click();
    await app.page.keyboard.press("Control+s");
    await app.page.waitForSelector('.save-status[data-status="saved"]');
    const manifest = await readJson(folder, "project.json");
    assert.equal(manifest.identity.subtitle, "A Winter Tale");
    assert.deepEqual(manifest.identity.ageing, { mode: "manual", manualLevel: 2 });
    assert.match(await app.page.locator("main.app-shell").getAttribute("class"), /\bproject-age-2\b/);
  });
});
