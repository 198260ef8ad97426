// No typed word is lost in Chromium through the test host: typing while another book
// opens, while the book closes, typing without a pause, and the window's close request.
// Screenshots go to build/test-results/screenshots/.
import assert from "node:assert/strict";
import path from "node:path";
import { describe, it } from "node:test";

import { useBrowserFixture } from "./fixture.mjs";
import { logOf } from "./harness.mjs";
import { beginBook as beginBookIn, leaveStudy, readJson, until } from "./pageSteps.mjs";

const scenePath = "manuscript/scenes/scene-sc_001.json";

const app = useBrowserFixture({ prompts: true, screenshots: true, fresh: true });

async function beginBook(title) {
  const folder = await beginBookIn(app.page, app.host, app.promptAnswers, { folder: await app.folders.make("vw-e2e-words-"), title });
  await app.page.getByRole("button", { name: "Continue writing" }).click();
  await app.page.getByRole("dialog", { name: "Project opening" }).waitFor({ state: "detached" });
  await leaveStudy(app.page);
  return folder;
}

/** The text of a scene file's paragraphs, one line each. */
async function sceneTextOnDisk(folder) {
  const scene = await readJson(folder, scenePath);
  return (scene.content.content ?? []).map((block) => (block.content ?? []).map((run) => run.text).join("")).join("\n");
}

/**
 * From now on, remembers the editor's text after every change for as long as the
 * header names the project open now: what that project's editor accepted.
 */
async function watchAcceptedText() {
  await app.page.evaluate(() => {
    const title = document.querySelector(".app-header-project")?.textContent;
    const remember = () => {
      const editor = document.querySelector(".draft-editor");
      if (editor !== null && document.querySelector(".app-header-project")?.textContent === title) {
        window.__acceptedText = editor.innerText;
      }
    };
    remember();
    new MutationObserver(remember).observe(document.body, { subtree: true, childList: true, characterData: true });
  });
}

const acceptedText = () => app.page.evaluate(() => window.__acceptedText);

/** Types letters into the editor, one every `everyMs`, until `done()` holds; returns how many. */
async function typeUntil(done, everyMs = 40) {
  const letters = "abcdefghijklmnopqrstuvwxyz";
  let count = 0;
  while (!(await done())) {
    await app.page.keyboard.press(letters[count % letters.length]);
    count++;
    await new Promise((resolve) => setTimeout(resolve, everyMs));
  }
  return count;
}

async function screenshots(name) {
  for (const [width, height] of [[1366, 768], [1920, 1080]]) {
    await app.page.setViewportSize({ width, height });
    const file = path.join(app.screenshotDir, `${name}-${width}x${height}.png`);
    await app.page.screenshot({ path: file });
    console.log(`screenshot: ${file}`);
  }
  await app.page.setViewportSize({ width: 1366, height: 768 });
}

describe("switching books keeps what was typed during the switch", () => {
  it("writes every letter typed while a slow book opens into the book that was open", async () => {
    const other = await beginBook("Slow Book");
    await app.page.getByRole("button", { name: "Close", exact: true }).click();
    await app.page.waitForSelector(".library");
    const folder = await beginBook("Busy Book");
    await app.host.control("/test/delay", { command: "read_project_file", ms: 150 });
    await app.host.control("/test/dialogs", { answers: [other] });
    await watchAcceptedText();
    await app.page.getByRole("button", { name: "Open", exact: true }).click();
    await app.page.click(".draft-editor");
    // The opened book shows the Study, in place of the shell that was typed into.
    const typed = await typeUntil(async () => (await app.page.locator(".study-workspace").count()) > 0);
    await app.host.control("/test/delay", { command: "read_project_file", ms: 0 });
    const accepted = await acceptedText();
    assert.ok(accepted.length >= 5, `the editor took ${JSON.stringify(accepted)} of ${typed} letters during the opening`);
    assert.equal(await sceneTextOnDisk(folder), accepted);
    assert.equal(await sceneTextOnDisk(other), "", "nothing went into the book being opened");
  });

  it("writes every letter the editor took while the book closes", async () => {
    const folder = await beginBook("Closing Book");
    await app.host.control("/test/delay", { command: "write_project_file", ms: 300 });
    await watchAcceptedText();
    await app.page.click(".draft-editor");
    await app.page.keyboard.type("start ");
    // The click lands while the autosave of "start " may still be under way.
    await app.page.getByRole("button", { name: "Close", exact: true }).click();
    await app.page.click(".draft-editor");
    const typed = await typeUntil(async () => (await app.page.locator(".library").count()) === 1);
    await app.host.control("/test/delay", { command: "write_project_file", ms: 0 });
    assert.ok(typed >= 5, `${typed} letters were typed while the close saved`);
    const accepted = await acceptedText();
    assert.match(accepted, /^start /);
    assert.equal(await sceneTextOnDisk(folder), accepted);
  });
});

describe("continuous typing", () => {
  it("is written while the writer never pauses for a second", async () => {
    const folder = await beginBook("Steady Book");
    await app.host.control("/test/reset", {});
    await app.page.click(".draft-editor");
    // Timed on the monotonic clock: the machine's wall clock may be stepped meanwhile.
    const started = performance.now();
    await typeUntil(async () => performance.now() - started >= 15_000, 150);
    const scenes = (await logOf(app.host, ["write_project_file"])).filter((entry) => entry.args.relativePath === scenePath);
    assert.ok(scenes.length >= 1, "the scene was written during the typing");
    await until("the last letters are saved", async () => (await app.page.locator(".save-status").getAttribute("data-status")) === "saved");
    assert.equal(await sceneTextOnDisk(folder), await app.page.locator(".draft-editor").innerText());
  });
});

describe("the window's close request", () => {
  it("writes every word typed just before it, then the window closes", async () => {
    const folder = await beginBook("Parting Book");
    await app.page.click(".draft-editor");
    await app.page.keyboard.type("Last words before the window closes");
    assert.deepEqual(await app.host.control("/test/close", {}), { closed: true });
    assert.equal((await app.host.control("/test/state")).closed, true);
    assert.equal(await sceneTextOnDisk(folder), "Last words before the window closes");
  });

  const reason = "Could not replace project file: No space left on device (os error 28)";
  for (const { answer, closed } of [
    { answer: false, closed: false },
    { answer: true, closed: true },
  ]) {
    it(`after a failed save asks whether to quit without saving; ${answer ? "yes closes" : "no keeps the window with the banner"}`, async () => {
      const folder = await beginBook(answer ? "Abandoned Book" : "Kept Book");
      await app.page.click(".draft-editor");
      await app.page.keyboard.type("Words the disk refused");
      await app.host.control("/test/fail", { command: "write_project_file", error: reason, times: 1 });
      await app.host.control("/test/dialogs", { answers: [answer] });
      assert.deepEqual(await app.host.control("/test/close", {}), { closed });
      const [question] = await logOf(app.host, ["plugin:dialog|message"]);
      assert.equal(
        question.args.message,
        `Save failed: ${reason}\n\nQuit without saving? The changes that could not be saved will be lost.`,
      );
      assert.equal(question.args.buttons, "YesNo");
      assert.equal((await app.host.control("/test/state")).closed, closed);
      if (closed) return;
      const banner = app.page.locator(".global-error");
      assert.equal(await banner.textContent(), `Save failed: ${reason}Retry`);
      await screenshots("close-refused-banner");
      await app.page.click(".draft-editor");
      await app.page.keyboard.type(", kept");
      await banner.getByRole("button", { name: "Retry" }).click();
      await until("the retry saves", async () => (await sceneTextOnDisk(folder)) === "Words the disk refused, kept");
    });
  }

  it("counts a save that gives no answer within ten seconds as failed", async () => {
    const folder = await beginBook("Slow Disk Book");
    await app.page.click(".draft-editor");
    await app.page.keyboard.type("Words on a slow disk");
    await app.host.control("/test/delay", { command: "write_project_file", ms: 12_000 });
    await app.host.control("/test/dialogs", { answers: [false] });
    assert.deepEqual(await app.host.control("/test/close", {}), { closed: false });
    const [question] = await logOf(app.host, ["plugin:dialog|message"]);
    assert.equal(
      question.args.message,
      "Save failed: The save did not finish within 10 seconds\n\nQuit without saving? The changes that could not be saved will be lost.",
    );
    await app.host.control("/test/delay", { command: "write_project_file", ms: 0 });
    // The late answer still counts: the words reach the disk and the status says so
    // (the session's write may have begun its wait before the delay was lifted).
    await until("the late save ends", async () => (await app.page.locator(".save-status").getAttribute("data-status")) === "saved", 150);
    assert.equal(await sceneTextOnDisk(folder), "Words on a slow disk");
  });
});
