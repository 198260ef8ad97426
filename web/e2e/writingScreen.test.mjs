// The writing screen as a writer sees it, at 1366 x 768 and at 1920 x 1080: the library,
// the shell with a long navigator, a scene that begins with a heading, an empty scene and
// focus mode. Each view is kept as a screenshot in build/test-results/screenshots/, and the
// geometry that makes it readable is checked on the elements' boxes: rows stay one line,
// nothing spills sideways out of its box, an empty page does not scroll, the first heading
// starts at the top of the page, and the panel-width sliders carry visible labels.
import assert from "node:assert/strict";
import { rm, writeFile } from "node:fs/promises";
import path from "node:path";
import { describe, it } from "node:test";

import { useBrowserFixture } from "./fixture.mjs";
import { openApp } from "./harness.mjs";
import { beginBook, leaveStudy, readJson } from "./pageSteps.mjs";

const kSizes = [
  [1366, 768],
  [1920, 1080],
];
const kRecentKey = "vellumwick-recent-projects-v1";

const app = useBrowserFixture({
  prompts: true,
  screenshots: true,
  fresh: true,
  stored: { "vellumwick-writing-preferences": JSON.stringify({ openingRitual: false }) },
});

async function screenshot(name, target = app.page) {
  const file = path.join(app.screenshotDir, `${name}.png`);
  await target.screenshot({ path: file });
  console.log(`screenshot: ${file}`);
}

/** Screenshots of the page as it is now at each size, taken before any check so that a failing run still leaves them all. */
async function screenshotsAtBothSizes(name, { section } = {}) {
  for (const [width, height] of kSizes) {
    await app.page.setViewportSize({ width, height });
    await screenshot(`${name}-${width}x${height}`);
    if (section) await screenshot(`${section}-${width}x${height}`, app.page.locator(".workspace-section"));
  }
}

const paragraph = (text) => ({ type: "paragraph", content: [{ type: "text", text }] });
const kHeadingFirst = {
  type: "doc",
  content: [
    { type: "heading", attrs: { level: 2 }, content: [{ type: "text", text: "The Harbour at Night" }] },
    paragraph("The lamps along the seawall came on one by one, and the tide turned under them."),
    paragraph("Mara counted the boats still out and found one missing."),
  ],
};
const kEmpty = { type: "doc", content: [{ type: "paragraph" }] };
const kLongTitle = "The lamplighter's daughter walks the whole length of the seawall before the dawn bell";

/** Thirty chapters with long titles, three scenes each, all expanded; the first scene opens with a heading, the second is empty. */
function longManuscript() {
  const chapters = [];
  for (let c = 1; c <= 30; c++) {
    const scenes = [1, 2, 3].map((s) => [`sc_${c}_${s}`, c === 1 && s === 1 ? kLongTitle : `Scene ${s} of chapter ${c}: a longer title than the panel is wide`]);
    chapters.push([`ch_${c}`, `Chapter ${c}: The long night before the harbour lights went out`, scenes]);
  }
  return chapters;
}

/** Begins a book, closes it, and rewrites its manuscript as `longManuscript()` with `active` the active scene. */
async function openLongBook(active) {
  const folder = await beginBook(app.page, app.host, app.promptAnswers, {
    folder: await app.folders.make("vw-e2e-screen-"),
    title: "The Lantern Road, or the Long Winter of the Harbour Town",
    author: "Mara Quill",
    shown: ".navigator-content",
  });
  await app.page.getByRole("button", { name: "Close", exact: true }).click();
  await app.page.waitForSelector(".library");

  const write = (relative, value) => writeFile(path.join(folder, relative), JSON.stringify(value, null, 2));
  const manifest = await readJson(folder, "project.json");
  const chapterTemplate = await readJson(folder, "manuscript/chapters/chapter-ch_001.json");
  const sceneTemplate = await readJson(folder, "manuscript/scenes/scene-sc_001.json");
  await rm(path.join(folder, "manuscript/chapters/chapter-ch_001.json"));
  await rm(path.join(folder, "manuscript/scenes/scene-sc_001.json"));
  const chapters = longManuscript();
  for (const [id, title, scenes] of chapters) {
    await write(`manuscript/chapters/chapter-${id}.json`, { ...chapterTemplate, id, title, sceneOrder: scenes.map(([sceneId]) => sceneId) });
    for (const [sceneId, sceneTitle] of scenes) {
      const content = sceneId === "sc_1_1" ? kHeadingFirst : kEmpty;
      await write(`manuscript/scenes/scene-${sceneId}.json`, { ...sceneTemplate, id: sceneId, title: sceneTitle, chapterId: id, content });
    }
  }
  manifest.manuscript = { chapterOrder: chapters.map(([id]) => id), looseSceneOrder: [] };
  await write("project.json", manifest);
  const session = await readJson(folder, ".vellumwick/session.json");
  await write(".vellumwick/session.json", { ...session, activeSceneId: active, expandedChapterIds: chapters.map(([id]) => id) });

  await app.page.locator(".library-book-face").first().click();
  await leaveStudy(app.page);
  await app.page.waitForSelector(".draft-editor");
  return folder;
}

/**
 * The layout faults on the page now, as lists naming the element at fault (empty when
 * all is well): `overflowing` boxes whose content is wider than they are; `multiLine`
 * texts that should keep to one line; `outside` children that stick out of their row;
 * `tabTops` the distinct top offsets of the mode tabs.
 */
function layoutFaults() {
  return app.page.evaluate(() => {
    const name = (element) => `${element.tagName.toLowerCase()}.${[...element.classList].join(".")} "${element.textContent.slice(0, 30)}"`;
    const all = (selector) => [...document.querySelectorAll(selector)];
    const lines = (element) => {
      const range = document.createRange();
      range.selectNodeContents(element);
      return new Set([...range.getClientRects()].filter((rect) => rect.width > 0).map((rect) => Math.round(rect.top))).size;
    };
    const rows = [".app-header", ".app-header-actions", ".workspace-tabs-row", ".mode-tabs", ".desk-threads", ".toolbar", ".status-bar", ".navigator-content", ".chapter-row", ".scene-row", ".folio", ".draft-scroll-area"];
    const overflowing = [document.scrollingElement, ...all(rows.join(","))].filter((element) => element.scrollWidth > element.clientWidth).map(name);
    const oneLiners = [".mode-tabs button", ".active-scene-title", ".workspace-tabs-row > button", ".app-header-actions button", ".chapter-title", ".scene-select", ".status-bar > *"];
    const multiLine = all(oneLiners.join(",")).filter((element) => lines(element) > 1).map(name);
    const outside = [];
    for (const row of all(".workspace-tabs-row, .chapter-row, .scene-row, .panel-heading")) {
      const box = row.getBoundingClientRect();
      for (const child of row.children) {
        const inner = child.getBoundingClientRect();
        if (inner.left < box.left - 0.5 || inner.right > box.right + 0.5) outside.push(name(child));
      }
    }
    const tabTops = [...new Set(all(".mode-tabs button").map((tab) => Math.round(tab.getBoundingClientRect().top)))];
    return { overflowing, multiLine, outside, tabTops };
  });
}

async function assertTidy(where) {
  const faults = await layoutFaults();
  assert.deepEqual(faults.overflowing, [], `${where}: content wider than its box`);
  assert.deepEqual(faults.multiLine, [], `${where}: one-line texts that wrap`);
  assert.deepEqual(faults.outside, [], `${where}: children out of their row`);
  assert.equal(faults.tabTops.length, 1, `${where}: mode tabs on one line`);
}

/** The gap between the page's content top and the first block's top, and whether the scroll area scrolls. */
function sheetFacts() {
  return app.page.evaluate(() => {
    const sheet = document.querySelector(".draft-editor");
    const area = document.querySelector(".draft-scroll-area");
    const first = sheet.firstElementChild;
    const contentTop = sheet.getBoundingClientRect().top + parseFloat(getComputedStyle(sheet).paddingTop);
    return {
      firstTag: first.tagName,
      headingGap: first.getBoundingClientRect().top - contentTop,
      areaScrolls: area.scrollHeight > area.clientHeight,
      mainScrolls: [...document.querySelectorAll(".main-view")].some((view) => view.scrollHeight > view.clientHeight),
    };
  });
}

describe("the writing screen", () => {
  it("shows a long navigator, a heading at the top of its page, and labelled panel sliders at both sizes", async () => {
    await openLongBook("sc_1_1");
    await screenshotsAtBothSizes("writing-shell-long-navigator", { section: "writing-editor-heading-first" });
    for (const [width, height] of kSizes) {
      await app.page.setViewportSize({ width, height });
      await assertTidy(`shell at ${width}x${height}`);
      const sheet = await sheetFacts();
      assert.equal(sheet.firstTag, "H2");
      assert.ok(Math.abs(sheet.headingGap) <= 2, `the first heading starts ${sheet.headingGap} px below the page's content top`);
      for (const label of ["Navigator width", "Folio width"]) {
        const slider = app.page.getByLabel(label, { exact: true });
        assert.equal(await slider.getAttribute("type"), "range");
        const shown = await slider.evaluate((input) => [...input.labels].map((element) => [element.textContent.trim(), element.checkVisibility()]));
        assert.deepEqual(shown, [[label, true]], `${label} has a visible label`);
      }
    }
  });

  it("keeps an empty scene's page still, and focus mode tidy, at both sizes", async () => {
    await openLongBook("sc_1_2");
    await screenshotsAtBothSizes("writing-empty-scene");
    for (const [width, height] of kSizes) {
      await app.page.setViewportSize({ width, height });
      await assertTidy(`empty scene at ${width}x${height}`);
      const sheet = await sheetFacts();
      assert.equal(sheet.areaScrolls, false, `the empty page scrolls at ${width}x${height}`);
      assert.equal(sheet.mainScrolls, false, `the main view scrolls at ${width}x${height}`);
    }
    await app.page.keyboard.press("Control+Alt+l");
    await app.page.getByRole("button", { name: "Exit Wickglass (Esc)" }).waitFor();
    await screenshotsAtBothSizes("writing-focus-mode");
    for (const [width, height] of kSizes) {
      await app.page.setViewportSize({ width, height });
      await assertTidy(`focus mode at ${width}x${height}`);
      assert.equal((await sheetFacts()).areaScrolls, false);
    }
  });

  it("shows the library's shelf of books with long titles at both sizes", async () => {
    const folder = await openLongBook("sc_1_1");
    await app.page.getByRole("button", { name: "Close", exact: true }).click();
    await app.page.waitForSelector(".library");
    await app.page.evaluate(
      ([key, shelf]) => {
        const stored = JSON.parse(localStorage.getItem(key));
        localStorage.setItem(key, JSON.stringify([...stored, ...shelf]));
      },
      [
        kRecentKey,
        [
          { title: "A Cartography of Small Rooms and Their Unremarkable Doors", path: `${folder}-gone`, lastOpenedAt: "2026-01-02T10:00:00.000Z", author: "Ilse Varrow", wordCount: 123456, missing: true },
          { title: "Salt", path: `${folder}-salt`, lastOpenedAt: "2025-11-20T10:00:00.000Z", wordCount: 980, missing: false },
        ],
      ],
    );
    await openApp(app.page, app.host);
    await app.page.locator(".library-book").nth(2).waitFor();
    await screenshotsAtBothSizes("writing-library");
    for (const [width, height] of kSizes) {
      await app.page.setViewportSize({ width, height });
      const faults = await app.page.evaluate(() => {
        const name = (element) => `${element.className} "${element.textContent.slice(0, 30)}"`;
        const wide = (element) => element.scrollWidth > element.clientWidth;
        const boxes = [...document.querySelectorAll(".library-book-face, .continue-card, .library-shelf-heading")];
        return [document.scrollingElement, ...boxes].filter(wide).concat(boxes.filter((element) => element.scrollHeight > element.clientHeight)).map(name);
      });
      assert.deepEqual(faults, [], `library at ${width}x${height}: content wider or taller than its box`);
    }
  });
});
