// The Study as the home view of an opened project, in Chromium through the test host with
// a controlled clock: day and night at their boundaries, the night's sound rule, the chair
// and the writing view (typing that reaches the scene file, the save status words, a failed
// save, the book's typography), the drawer and the scene keys, Escape, the focus's return, the calibration key,
// the fallback badge and the way back to the workspace. Screenshots of day, night and the
// writing view at both sizes land in build/test-results/screenshots/.
import assert from "node:assert/strict";
import path from "node:path";
import { writeFile } from "node:fs/promises";
import { describe, it } from "node:test";

import { useBrowserFixture } from "./fixture.mjs";
import { beginBook, freshStart, readJson, until } from "./pageSteps.mjs";
import { bundleTestPage } from "./testPageBundle.mjs";

const kPreferencesKey = "vellumwick-writing-preferences";
const kSizes = [
  [1366, 768],
  [1920, 1080],
];

const app = useBrowserFixture({
  browserArgs: ["--autoplay-policy=no-user-gesture-required"],
  prompts: true,
  screenshots: true,
});

/** A local time on a fixed day. */
const at = (hour, minute = 0, second = 0) => new Date(2026, 5, 12, hour, minute, second);

let clockInstalled = false;

/** A fresh start at `time` on the page's clock, which then runs on from there. */
async function startAt(time, preferences = {}) {
  if (!clockInstalled) {
    await app.page.clock.install({ time });
    clockInstalled = true;
  } else {
    await app.page.clock.setSystemTime(time);
  }
  app.promptAnswers.length = 0;
  await freshStart(app.page, app.host, { [kPreferencesKey]: JSON.stringify({ openingRitual: false, ...preferences }) });
}

/** Begins a new book; every opening lands in the Study. */
async function beginStudyBook(title = "The Lantern Road") {
  return beginBook(app.page, app.host, app.promptAnswers, {
    folder: await app.folders.make("vw-e2e-study-"),
    title,
    shown: ".study-workspace",
  });
}

const study = () => app.page.locator(".study-workspace");
const atmosphere = () => study().getAttribute("data-atmosphere");
const storedPreferences = () => app.page.evaluate((key) => JSON.parse(localStorage.getItem(key) ?? "{}"), kPreferencesKey);
const chair = () => app.page.locator(".study-chair-hotspot");
const writingView = () => app.page.locator(".study-writing-view");
const status = () => app.page.locator(".study-sheet-status");

async function screenshotsAtBothSizes(name) {
  for (const [width, height] of kSizes) {
    await app.page.setViewportSize({ width, height });
    await new Promise((resolve) => setTimeout(resolve, 150));
    const file = path.join(app.screenshotDir, `${name}-${width}x${height}.png`);
    await app.page.screenshot({ path: file });
    console.log(`screenshot: ${file}`);
  }
  await app.page.setViewportSize({ width: 1366, height: 768 });
}

/** Nothing of the Study spills out of the window or out of its own box. */
function layoutFaults(writing) {
  return app.page.evaluate((writing) => {
    const name = (element) => `${element.tagName.toLowerCase()}.${[...element.classList].join(".")}`;
    const shown = writing ? ".study-sheet-header, .study-sheet-footer, .draft-scroll-area, .study-sheet .toolbar" : ".study-top-bar, .study-top-actions";
    const boxes = [document.scrollingElement, ...document.querySelectorAll(shown)];
    const overflowing = boxes.filter((element) => element.scrollWidth > element.clientWidth + 0.5).map(name);
    const scrolled = document.scrollingElement.scrollHeight > window.innerHeight + 0.5 ? ["page"] : [];
    const parts = writing ? ".study-sheet-footer > *, .study-sheet-header > *, .study-sheet .toolbar > *" : ".study-top-bar button, .study-caption";
    const offscreen = [...document.querySelectorAll(parts)]
      .filter((element) => element.getClientRects().length > 0)
      .filter((element) => {
        const box = element.getBoundingClientRect();
        return box.left < -0.5 || box.right > window.innerWidth + 0.5 || box.top < -0.5 || box.bottom > window.innerHeight + 0.5;
      })
      .map(name);
    return { overflowing, scrolled, offscreen };
  }, writing);
}

async function assertTidy(where, writing = false) {
  assert.deepEqual(await layoutFaults(writing), { overflowing: [], scrolled: [], offscreen: [] }, where);
}

/**
 * Every face drawn in the page now, as "style weight size family" in the page's own
 * computed terms, and the same for each CSS font value the page warms for the Study.
 */
async function drawnAndWarmedFonts(warmScript) {
  await app.page.addScriptTag({ content: warmScript });
  return app.page.evaluate(() => {
    const face = (style) => [style.fontStyle, style.fontWeight, style.fontSize, style.fontFamily].join(" ");
    const controls = ["INPUT", "TEXTAREA", "SELECT", "BUTTON"];
    const drawn = new Set();
    for (const element of document.body.querySelectorAll("*")) {
      const text = controls.includes(element.tagName) || [...element.childNodes].some((node) => node.nodeType === Node.TEXT_NODE && node.textContent.trim() !== "");
      if (text && element.checkVisibility({ visibilityProperty: true })) drawn.add(face(getComputedStyle(element)));
    }
    const probe = document.body.appendChild(document.createElement("div"));
    const warmed = window.__vwStudyFonts.map((font) => {
      probe.style.font = font;
      return face(getComputedStyle(probe));
    });
    probe.remove();
    return { drawn: [...drawn].sort(), warmed };
  });
}

describe("the Study", () => {
  it("is the first view of an opened project, by day and by night at the boundaries", async () => {
    for (const [time, expected] of [
      [at(6, 59), "night"],
      [at(7, 0), "day"],
      [at(18, 59), "day"],
      [at(19, 0), "night"],
    ]) {
      await startAt(time);
      await beginStudyBook();
      assert.equal(await atmosphere(), expected, `at ${time.toTimeString().slice(0, 5)}`);
      assert.equal(await app.page.locator(".app-header").count(), 0);
    }
  });

  it("turns to night within a minute of 19:00", async () => {
    await startAt(at(18, 59, 30));
    await beginStudyBook();
    assert.equal(await atmosphere(), "day");
    await app.page.clock.fastForward(60_000);
    await until("night falls", async () => (await atmosphere()) === "night");
  });

  it("lights the hearth's sound at night, and leaves it alone once the writer has touched it", async () => {
    await startAt(at(22, 0), { soundscapeId: "rain-against-glass" });
    await beginStudyBook();
    await until("sound comes on", async () => (await storedPreferences()).ambientSound === true);
    assert.equal((await storedPreferences()).soundscapeId, "quiet-hearth");
    assert.equal(await app.page.getByRole("button", { name: "Sound" }).textContent(), "Sound ·");

    // A choice in the Sound menu is kept across a change to day.
    await app.page.getByRole("button", { name: "Sound" }).click();
    await app.page.getByLabel("Study soundscape").selectOption("rain-against-glass");
    await app.page.getByRole("button", { name: "Light" }).click();
    await app.page.getByRole("button", { name: "Day", exact: true }).click();
    assert.equal(await atmosphere(), "day");
    assert.equal((await storedPreferences()).soundscapeId, "rain-against-glass");
  });

  it("by day switches the hearth's sound off on opening", async () => {
    await startAt(at(12, 0), { soundscapeId: "quiet-hearth" });
    await beginStudyBook();
    // Sound is off after every opening; the rule's answer is the same, and the night's is not given.
    await app.page.getByRole("button", { name: "Light" }).click();
    await app.page.getByRole("button", { name: "Night", exact: true }).click();
    await until("night lights the sound", async () => (await storedPreferences()).ambientSound === true);
    await app.page.getByRole("button", { name: "Day", exact: true }).click();
    await until("day puts it out", async () => (await storedPreferences()).ambientSound === false);
  });

  it("opens the writing view from the chair, saves what is typed to the scene file, and reports each save status", async () => {
    await startAt(at(12, 0));
    const folder = await beginStudyBook();
    await chair().click();
    await app.page.locator(".study-writing").waitFor();
    assert.equal(await writingView().getAttribute("aria-hidden"), "false");
    await until("the editor takes the focus", () => app.page.evaluate(() => document.activeElement?.classList.contains("draft-editor")));

    await app.host.control("/test/delay", { command: "write_project_file", ms: 700 });
    const paragraph = "The lamps along the seawall came on one by one, and the tide turned under them.";
    await app.page.keyboard.type(paragraph);
    assert.equal(await status().textContent(), "unsaved");
    assert.equal(await status().getAttribute("aria-live"), "polite");
    await until("saving shows", async () => (await status().textContent()) === "saving");
    await until("saved shows", async () => (await status().textContent()) === "saved");
    await app.host.control("/test/delay", { command: "write_project_file", ms: 0 });
    const sceneFile = await readJson(folder, "manuscript/scenes/scene-sc_001.json");
    assert.match(JSON.stringify(sceneFile.content), /the tide turned under them\./);
    assert.equal(await app.page.locator(".study-sheet-words").textContent(), "16 words");

    // A failed save shows only as the footer's word: no banner in the Study.
    await app.host.control("/test/fail", { command: "write_project_file", error: "Disk full (os error 28)", times: 1 });
    await app.page.keyboard.type(" More.");
    await until("failed shows", async () => (await status().textContent()) === "failed");
    assert.equal(await app.page.locator(".global-error").count(), 0);
    await screenshotsAtBothSizes("study-writing");
    await assertTidy("the writing view", true);
  });

  it("keeps every letter typed just before leaving the writing view and the Study", async () => {
    await startAt(at(12, 0));
    const folder = await beginStudyBook();
    await chair().click();
    await until("the editor takes the focus", () => app.page.evaluate(() => document.activeElement?.classList.contains("draft-editor")));
    await app.page.keyboard.type("Kept to the last letter");
    await app.page.keyboard.press("Escape");
    await app.page.getByRole("button", { name: "Return to workspace" }).click();
    await app.page.waitForSelector(".main-view .draft-editor");
    assert.equal(await app.page.locator(".main-view .draft-editor").innerText(), "Kept to the last letter");
    await until("the scene file holds it", async () =>
      JSON.stringify((await readJson(folder, "manuscript/scenes/scene-sc_001.json")).content).includes("Kept to the last letter"),
    );
  });

  it("writes in the book's typography where its settings set one", async () => {
    await startAt(at(12, 0));
    const folder = await beginStudyBook();
    await app.page.getByRole("button", { name: "Return to workspace" }).click();
    await app.page.getByRole("button", { name: "Close", exact: true }).click();
    await app.page.waitForSelector(".library");
    const settings = await readJson(folder, "book/book-settings.json");
    const typography = { ...settings.typography, bodyFont: "Courier New", bodySize: 22, lineHeight: 34 };
    await writeFile(path.join(folder, "book/book-settings.json"), JSON.stringify({ ...settings, typography }, null, 2));
    await app.page.locator(".library-book-face").first().click();
    await study().waitFor();

    await chair().click();
    await app.page.locator(".study-writing").waitFor();
    const shown = await app.page
      .locator(".study-sheet .draft-editor")
      .evaluate((editor) => {
        const style = getComputedStyle(editor);
        return { family: style.fontFamily, size: style.fontSize, lineHeight: style.lineHeight };
      });
    assert.deepEqual(shown, { family: '"Courier New", "Times New Roman", serif', size: "22px", lineHeight: "34px" });
  });

  it("opens the writing view from the chair by keyboard, and gives the focus back to the chair after leaving", async () => {
    await startAt(at(12, 0));
    await beginStudyBook();
    await chair().focus();
    await app.page.keyboard.press("Enter");
    await app.page.locator(".study-writing").waitFor();
    // The sheet's editor takes the focus at the next frame; only then does leaving hand it back.
    await until("the editor has the focus", () => app.page.evaluate(() => document.activeElement?.closest(".study-sheet") != null));
    await app.page.keyboard.press("Escape");
    assert.equal(await app.page.locator(".study-writing").count(), 0);
    assert.equal(await writingView().getAttribute("aria-hidden"), "true");
    assert.equal(await app.page.evaluate(() => document.activeElement?.classList.contains("study-chair-hotspot")), false);
    await app.page.clock.fastForward(700);
    await until("the chair has the focus", () => app.page.evaluate(() => document.activeElement?.classList.contains("study-chair-hotspot")));
  });

  it("walks the scenes with the drawer and Ctrl+Up/Down, and Escape closes the drawer before the view", async () => {
    await startAt(at(12, 0));
    const folder = await beginStudyBook();
    // A second chapter scene and a loose scene, written while the book is closed.
    await app.page.getByRole("button", { name: "Return to workspace" }).click();
    await app.page.getByRole("button", { name: "Close", exact: true }).click();
    await app.page.waitForSelector(".library");
    const manifest = await readJson(folder, "project.json");
    const chapter = await readJson(folder, "manuscript/chapters/chapter-ch_001.json");
    const scene = await readJson(folder, "manuscript/scenes/scene-sc_001.json");
    const write = (relative, value) => writeFile(path.join(folder, relative), JSON.stringify(value, null, 2));
    await write("manuscript/chapters/chapter-ch_001.json", { ...chapter, sceneOrder: ["sc_001", "sc_002"] });
    await write("manuscript/scenes/scene-sc_002.json", { ...scene, id: "sc_002", title: "The Harbour" });
    const { chapterId: _chapter, ...looseScene } = scene;
    await write("manuscript/scenes/scene-sc_loose.json", { ...looseScene, id: "sc_loose", title: "A Loose Page" });
    await write("project.json", { ...manifest, manuscript: { ...manifest.manuscript, looseSceneOrder: ["sc_loose"] } });
    await app.page.locator(".library-book-face").first().click();
    await study().waitFor();

    await chair().click();
    await app.page.getByRole("button", { name: "Manuscript", exact: true }).click();
    const drawer = app.page.locator(".study-manuscript-drawer");
    await until("the drawer opens", async () => (await drawer.getAttribute("data-open")) === "true");
    assert.deepEqual(await drawer.locator(".study-drawer-chapter h3").allTextContents(), [chapter.title, "Loose Scenes"]);
    await drawer.getByRole("button", { name: "The Harbour" }).click();
    assert.equal(await drawer.getAttribute("data-open"), "false");
    await until("the scene switches", async () => (await app.page.locator(".study-sheet-title").textContent()) === "The Harbour");

    const title = () => app.page.locator(".study-sheet-title").textContent();
    await app.page.locator(".study-sheet .draft-editor").click();
    await app.page.keyboard.press("Control+ArrowDown");
    await until("the loose scene", async () => (await title()) === "A Loose Page");
    await app.page.keyboard.press("Control+ArrowDown");
    assert.equal(await title(), "A Loose Page");
    await app.page.keyboard.press("Control+ArrowUp");
    await until("back to the harbour", async () => (await title()) === "The Harbour");
    await app.page.keyboard.press("Control+ArrowUp");
    await until("the first scene", async () => (await title()) === scene.title);
    await app.page.keyboard.press("Control+ArrowUp");
    assert.equal(await title(), scene.title);
    assert.equal((await readJson(folder, ".vellumwick/session.json")).activeSceneId, "sc_001");

    await app.page.getByRole("button", { name: "Manuscript", exact: true }).click();
    await app.page.keyboard.press("Escape");
    assert.equal(await drawer.getAttribute("data-open"), "false");
    assert.equal(await app.page.locator(".study-writing").count(), 1);
    await app.page.keyboard.press("Escape");
    assert.equal(await app.page.locator(".study-writing").count(), 0);
  });

  it("with focus mode on, Escape closes only what is in front: the drawer, then the view, then focus mode in the room", async () => {
    await startAt(at(12, 0), { focusLevel: "paragraph" });
    await beginStudyBook();
    // In the Study focus mode shows as the sheet's paragraph focus.
    const focusModeOn = async () => (await app.page.locator(".study-sheet .draft-editor.wickglass-paragraph-focus").count()) === 1;
    const drawer = app.page.locator(".study-manuscript-drawer");
    await app.page.keyboard.press("Control+Alt+l");
    await chair().click();
    await until("the editor has the focus", () => app.page.evaluate(() => document.activeElement?.closest(".study-sheet") != null));
    assert.equal(await focusModeOn(), true);
    await app.page.getByRole("button", { name: "Manuscript", exact: true }).click();

    await app.page.keyboard.press("Escape");
    assert.equal(await drawer.getAttribute("data-open"), "false");
    assert.equal(await app.page.locator(".study-writing").count(), 1);
    assert.equal(await focusModeOn(), true);
    await app.page.keyboard.press("Escape");
    assert.equal(await app.page.locator(".study-writing").count(), 0);
    assert.equal(await focusModeOn(), true);
    await app.page.keyboard.press("Escape");
    assert.equal(await focusModeOn(), false);
  });

  it("opens nothing for Ctrl+Alt+Shift+K while typing, and the calibration notice in the room", async () => {
    await startAt(at(12, 0));
    await beginStudyBook();
    await chair().click();
    await app.page.locator(".study-sheet .draft-editor").click();
    await app.page.keyboard.press("Control+Alt+Shift+K");
    assert.equal(await app.page.getByRole("dialog", { name: "The 4K calibration view" }).count(), 0);
    await app.page.keyboard.press("Escape");
    await app.page.getByRole("button", { name: "Light" }).click();
    await app.page.keyboard.press("Control+Alt+Shift+K");
    await app.page.getByRole("dialog", { name: "The 4K calibration view" }).waitFor();
  });

  it("shows the fallback badge for an unknown room, and returns to the workspace", async () => {
    await startAt(at(12, 0));
    const folder = await beginStudyBook();
    await app.page.getByRole("button", { name: "Return to workspace" }).click();
    await app.page.getByRole("button", { name: "Close", exact: true }).click();
    await app.page.waitForSelector(".library");
    const session = await readJson(folder, ".vellumwick/session.json");
    await writeFile(path.join(folder, ".vellumwick/session.json"), JSON.stringify({ ...session, activeRoomTemplateId: "no-such-room" }, null, 2));
    // The writer left the Study for the workspace: the next opening still goes straight
    // to the Study, without building the workspace for a frame first.
    await app.page.evaluate(() => {
      window.__workspaceShown = false;
      const isHeader = (node) => node instanceof Element && (node.matches(".app-header") || node.querySelector(".app-header") !== null);
      new MutationObserver((records) => {
        if (records.some((record) => [...record.addedNodes].some(isHeader))) window.__workspaceShown = true;
      }).observe(document.body, { childList: true, subtree: true });
    });
    await app.page.locator(".library-book-face").first().click();
    const badge = app.page.locator(".study-fallback-badge");
    await badge.waitFor();
    assert.equal(await app.page.evaluate(() => window.__workspaceShown), false);
    assert.equal(await badge.textContent(), "Template fallback");
    assert.match(await badge.getAttribute("title"), /invalid or unavailable/);

    await app.page.getByRole("button", { name: "Return to workspace" }).click();
    await app.page.waitForSelector(".app-header");
    assert.equal(await app.page.evaluate(() => localStorage.getItem("vellumwick-study-prototype")), "false");
    await app.page.getByRole("button", { name: "Enter Study" }).click();
    await study().waitFor();
  });

  it("greets the writer over the Study, closing by itself or leaving by Open manuscript", async () => {
    await startAt(at(12, 0), { openingRitual: true });
    await beginStudyBook();
    const greeting = app.page.getByRole("dialog", { name: "Project opening" });
    await greeting.waitFor();
    await app.page.clock.fastForward(6500);
    await greeting.waitFor({ state: "detached" });
    assert.equal(await study().count(), 1);

    await app.page.getByRole("button", { name: "Return to workspace" }).click();
    await app.page.getByRole("button", { name: "Close", exact: true }).click();
    await app.page.locator(".library-book-face").first().click();
    await greeting.waitFor();
    await greeting.getByRole("button", { name: "Open manuscript" }).click();
    await app.page.waitForSelector(".app-header");
    assert.equal(await app.page.evaluate(() => localStorage.getItem("vellumwick-study-prototype")), "false");
  });

  it("draws an opening only in faces the page warmed while the library was shown", async () => {
    const { script } = await bundleTestPage("studyFontsList.ts");
    const unwarmed = new Set();
    const drawn = new Set();
    let warmed = [];
    for (const [width, height] of kSizes) {
      for (const [time, openingRitual] of [
        [at(12, 0), true],
        [at(21, 0), false],
      ]) {
        await startAt(time, { openingRitual });
        await app.page.setViewportSize({ width, height });
        await beginStudyBook();
        const room = await drawnAndWarmedFonts(script);
        await chair().click();
        await writingView().waitFor();
        const sheet = await drawnAndWarmedFonts(script);
        for (const face of [...room.drawn, ...sheet.drawn]) {
          drawn.add(face);
          if (!room.warmed.includes(face)) unwarmed.add(face);
        }
        warmed = room.warmed;
      }
    }
    assert.deepEqual([...unwarmed], [], "drawn but not warmed");
    assert.deepEqual(warmed.filter((face) => !drawn.has(face)), [], "warmed but never drawn");
  });

  it("looks right by day and by night", async () => {
    await startAt(at(12, 0));
    await beginStudyBook();
    await screenshotsAtBothSizes("study-day");
    await assertTidy("by day");
    await app.page.getByRole("button", { name: "Light" }).click();
    await app.page.getByRole("button", { name: "Night", exact: true }).click();
    await app.page.getByRole("button", { name: "Light" }).click();
    await app.page.clock.fastForward(6000);
    await screenshotsAtBothSizes("study-night");
    await assertTidy("by night");
  });
});
