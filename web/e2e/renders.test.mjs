// What renders again in the workspace of a long novel (100 chapters of 6 scenes, all
// expanded, folio and status bar shown) when the writer types, chooses a scene or
// renames one: the components each commit ran, as React reports them.
import assert from "node:assert/strict";
import { describe, it } from "node:test";

import { useBrowserFixture } from "./fixture.mjs";
import { workspacePageLoader } from "./testPageBundle.mjs";

const paragraph = (words) => ({ type: "paragraph", content: [{ type: "text", text: Array(words).fill("word").join(" ") }] });
const activeScene = { type: "doc", content: Array.from({ length: 20 }, () => paragraph(50)) };

// The navigator's parts, one per chapter or scene.
const kNavigatorParts = ["ChapterNode", "SceneRow", "MoveSceneSelect"];

const app = useBrowserFixture({
  host: false,
  async setUp({ page }) {
    const load = await workspacePageLoader();
    await load(page);
  },
});

const call = (name, ...args) => app.page.evaluate(([n, a]) => window.__vwWorkspace[n](...a), [name, args]);

async function mountNovel() {
  await call("mount", activeScene);
  await call("focusEnd");
  await app.page.waitForSelector(".scene-row.active");
  await call("takeRendered");
}

/** Presses `key` and gives back the names of the components rendered for it, with the scene of each navigator part. */
async function rendersOfKey(key) {
  await app.page.keyboard.press(key);
  // Two frames: the store's change and anything it schedules have been committed.
  await app.page.evaluate(() => new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done))));
  return call("takeRendered");
}

describe("typing in a long novel", () => {
  // The editor shows the key itself and takes back from the store only documents from
  // elsewhere; the status bar's figures are written in by the store.
  it("renders nothing again, whatever the key does to the counts", async () => {
    await mountNovel();
    // A letter that starts a word, a space, a letter inside a word, Enter, Backspace.
    for (const key of ["x", "Space", "y", "z", "Enter", "Backspace"]) {
      const before = await call("activeContent");
      const rendered = await rendersOfKey(key);
      assert.notEqual(await call("activeContent"), before, `the store took ${key}`);
      assert.deepEqual(rendered, [], `after ${key}`);
    }
    const words = await call("projectWords");
    assert.equal(words.running, words.summed);
    assert.match(await app.page.locator(".status-bar").innerText(), new RegExp(`Project ${words.summed.toLocaleString("en-US")}`));
  });

  it("shows each figure of the status bar as it moves, once the key's own frame is drawn", async () => {
    await mountNovel();
    const status = () => app.page.locator(".save-status").getAttribute("data-status");
    assert.equal(await status(), "saved");
    const count = (text) => Number(text.replace(/\D/g, ""));
    // The bar's text once the frame that shows the key is drawn: the editor hands the
    // change over from a task queued in that frame, ahead of this one.
    const after = async (key) => {
      await app.page.keyboard.press(key);
      await app.page.evaluate(() => new Promise((done) => requestAnimationFrame(() => setTimeout(done, 0))));
      return app.page.locator(".status-bar > *").allTextContents();
    };
    // The first key's report replaces the counts the novel was opened with.
    const [, scene, chapter, project, save] = await after("Space");
    assert.deepEqual([save, await status()], ["unsaved", "unsaved"], "no new word, but unsaved");
    assert.match(scene, /^Scene [\d,]+ words$/);
    assert.match(chapter, /^Chapter [\d,]+$/);
    assert.match(project, /^Project [\d,]+$/);
    const words = await call("projectWords");
    assert.equal(count(project), words.summed);
    const moved = async (key) => (await after(key)).slice(1, 4).map((text, i) => count(text) - count([scene, chapter, project][i]));
    assert.deepEqual(await moved("a"), [1, 1, 1], "a new word");
    assert.deepEqual(await moved("b"), [1, 1, 1], "the same word grows");
    assert.deepEqual(await moved("Space"), [1, 1, 1], "a space adds no word");
    assert.deepEqual(await moved("c"), [2, 2, 2], "a new word");
  });

  it("keeps the navigator as long as its rows, so that scrolling to its end shows the last chapter", async () => {
    await mountNovel();
    // The chapters out of view are not drawn: the spacers standing for them must add up to their rows.
    const toEnd = () =>
      app.page.evaluate(() => {
        const list = document.querySelector(".navigator-content");
        list.scrollTop = list.scrollHeight;
        return list.scrollHeight;
      });
    const before = await toEnd();
    // A chapter that comes into view is drawn at the next rendering step, not at once.
    await app.page.waitForFunction(
      () => [...document.querySelectorAll(".chapter-node .chapter-title")].at(-1)?.innerText === "Chapter 100",
      null,
      { timeout: 5000 },
    );
    const after = await toEnd();
    assert.ok(Math.abs(after - before) < 39, `the list was ${before} px long before its end was drawn, ${after} px after`);
    const lastRowShown = await app.page.evaluate(() => {
      const list = document.querySelector(".navigator-content");
      const last = [...list.querySelectorAll(".chapter-node .scene-row")].at(-1).getBoundingClientRect();
      const shown = list.getBoundingClientRect();
      return last.top >= shown.top && last.bottom <= shown.bottom + 1;
    });
    assert.equal(lastRowShown, true);
  });

  it("renders only the two rows whose state moves when another scene is chosen, and only the renamed row and its chapter on a rename", async () => {
    await mountNovel();
    await call("chooseScene", "sc_2_3");
    const chosen = (await call("takeRendered")).filter((part) => kNavigatorParts.includes(part.name));
    assert.deepEqual(
      chosen.filter((part) => part.name === "SceneRow").map((part) => part.sceneId).sort(),
      ["sc_0_0", "sc_2_3"],
    );
    assert.equal(chosen.filter((part) => part.name === "ChapterNode").length, 2);
    assert.equal(await app.page.locator(".scene-row.active .scene-select").innerText(), "Scene 4 of Chapter 3");

    await call("renameScene", "sc_3_5", "The Ferry");
    const renamed = (await call("takeRendered")).filter((part) => kNavigatorParts.includes(part.name));
    assert.deepEqual(renamed, [{ name: "ChapterNode" }, { name: "SceneRow", sceneId: "sc_3_5" }, { name: "MoveSceneSelect" }]);
    assert.equal(await app.page.locator(".scene-select", { hasText: "The Ferry" }).count(), 1);
  });

  it("draws the chapters near the panel's view, the active scene's and the focused one's, and no others", async () => {
    await mountNovel();
    const drawn = () => app.page.evaluate(() => [...document.querySelectorAll(".chapter-node")].map((node) => node.dataset.chapter));
    const first = await drawn();
    assert.equal(first[0], "ch_0");
    assert.ok(first.length > 2 && first.length < 20, `drawn at the top: ${first}`);

    // A scene chosen far down has its chapter drawn, with its row marked as the current one.
    await call("chooseScene", "sc_60_2");
    assert.ok((await drawn()).includes("ch_60"));
    assert.equal(await app.page.locator(".scene-row.active .scene-select").getAttribute("aria-current"), "page");

    // The focus keeps its chapter drawn when the panel scrolls away from it; Tab reaches the next row.
    await app.page.locator('.chapter-node[data-chapter="ch_1"] .scene-select').first().focus();
    await app.page.evaluate(() => {
      document.querySelector(".navigator-content").scrollTop = 20_000;
    });
    await app.page.waitForFunction(() => !document.querySelector('.chapter-node[data-chapter="ch_2"]'));
    assert.ok((await drawn()).includes("ch_1"));
    assert.equal(await app.page.evaluate(() => document.activeElement?.textContent), "Scene 1 of Chapter 2");
    await app.page.keyboard.press("Tab");
    assert.equal(await app.page.evaluate(() => document.activeElement?.closest(".chapter-node")?.dataset.chapter), "ch_1");
  });
});

describe("a document from elsewhere than the editor", () => {
  it("replaces what the editor shows, and the next key is stored on top of it", async () => {
    await mountNovel();
    await rendersOfKey("x");
    await call("replaceActiveContent", { type: "doc", content: [{ type: "paragraph", content: [{ type: "text", text: "From elsewhere" }] }] });
    await app.page.waitForFunction(() => document.querySelector(".ProseMirror").textContent === "From elsewhere");
    await call("focusEnd");
    await rendersOfKey("y");
    assert.match(await call("activeContent"), /"From elsewherey"/);
  });
});
