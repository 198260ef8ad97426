// The Open Book's pagination in Chromium through the test host: spreads published
// 250 ms after the last change, a superseded run abandoned, a failed run reported
// with the earlier spreads kept, a damaged book settings file set aside, and a
// spread's screenshot in build/test-results/screenshots/.
import assert from "node:assert/strict";
import { readdir, readFile, writeFile } from "node:fs/promises";
import path from "node:path";
import { describe, it } from "node:test";

import { useBrowserFixture } from "./fixture.mjs";
import { beginBook as beginBookIn, leaveStudy, readJson, until } from "./pageSteps.mjs";

const scenePath = "manuscript/scenes/scene-sc_001.json";

const app = useBrowserFixture({
  prompts: true,
  fresh: true,
  screenshots: true,
  stored: { "vellumwick-writing-preferences": JSON.stringify({ openingRitual: false }) },
});

const kWords = "the lantern swung over the harbour while gulls argued about nothing in the grey light".split(" ");

/** A paragraph of `words` words. */
const paragraphText = (words, offset = 0) => Array.from({ length: words }, (_, i) => kWords[(i + offset) % kWords.length]).join(" ");

/** A book whose one scene holds `paragraphs` paragraphs, open in the workspace. */
async function openBookWith(title, paragraphs, extraFiles = {}) {
  const folder = await app.folders.make("vw-e2e-open-book-");
  await beginBookIn(app.page, app.host, app.promptAnswers, { folder, title, shown: ".navigator-content" });
  await app.page.getByRole("button", { name: "Close", exact: true }).click();
  await app.page.waitForSelector(".library");
  const scene = await readJson(folder, scenePath);
  scene.content = {
    type: "doc",
    content: paragraphs.map((text) => ({ type: "paragraph", content: [{ type: "text", text }] })),
  };
  await writeFile(path.join(folder, scenePath), JSON.stringify(scene, null, 2));
  for (const [relative, text] of Object.entries(extraFiles)) await writeFile(path.join(folder, relative), text);
  await app.page.locator(".library-book-face").first().click();
  await leaveStudy(app.page);
  await app.page.waitForSelector(".navigator-content");
  return folder;
}

/** Records, in the page, every published revision with the page's time of publication. */
async function watchPublications() {
  await app.page.evaluate(() => {
    window.__published = [];
    const observer = new MutationObserver(() => {
      const book = document.querySelector(".open-book");
      const revision = Number(book?.getAttribute("data-revision") ?? 0);
      const last = window.__published.at(-1);
      if (revision > 0 && last?.revision !== revision) window.__published.push({ revision, at: performance.now() });
    });
    observer.observe(document.body, { subtree: true, childList: true, attributes: true, attributeFilter: ["data-revision"] });
  });
}

const published = () => app.page.evaluate(() => window.__published);
const revisionShown = async () => Number(await app.page.locator(".open-book").getAttribute("data-revision"));

async function enterBook() {
  await app.page.getByRole("button", { name: "Open Book", exact: true }).click();
  await app.page.waitForSelector(".book-spread");
}

/** Sets the active scene's title through the folio: one change of the scene. */
const retitle = (title) => app.page.locator(".folio-form input[type=text]").first().fill(title);

const banner = () => app.page.locator(".global-error");

describe("pagination in the Open Book", () => {
  it("publishes once, 250 ms after the last of three quick changes", async () => {
    await openBookWith("Debounce Book", [paragraphText(60), paragraphText(80, 3)]);
    await watchPublications();
    await enterBook();
    await until("the first run published", async () => (await published()).length === 1);
    const first = (await published())[0].revision;
    await app.page.clock.install();
    await app.page.clock.pauseAt(Date.now() + 60_000);
    await retitle("One");
    await app.page.clock.runFor(90);
    await retitle("One Two");
    await app.page.clock.runFor(90);
    await retitle("One Two Three");
    await app.page.clock.runFor(249);
    await new Promise((resolve) => setTimeout(resolve, 300));
    assert.equal((await published()).length, 1, "nothing before 250 ms have passed");
    await app.page.clock.runFor(2);
    await until("the newest run published", async () => (await published()).length === 2);
    await app.page.clock.resume();
    await new Promise((resolve) => setTimeout(resolve, 400));
    const revisions = (await published()).map((entry) => entry.revision);
    assert.deepEqual(revisions, [first, first + 3]);
    await app.page.getByText("One Two Three", { exact: true }).first().waitFor();
  });

  it("abandons a run whose measuring a newer change overtakes", async () => {
    const paragraphs = Array.from({ length: 240 }, (_, index) => paragraphText(140, index));
    await openBookWith("Long Book", paragraphs);
    await watchPublications();
    await enterBook();
    await until("the first run published", async () => (await published()).length === 1, 100);
    const first = (await published())[0].revision;
    await retitle("Overtaken");
    const total = paragraphs.length + 3;
    await until(
      "a run measuring",
      () => app.page.evaluate((count) => {
        const host = document.querySelector(".measurement-host");
        return host !== null && host.childElementCount > 1 && host.childElementCount < count - 20;
      }, total),
      5,
    );
    await retitle("Newest");
    await until("the newest run published", async () => (await published()).length === 2, 100);
    assert.deepEqual((await published()).map((entry) => entry.revision), [first, first + 2]);
    assert.equal(await app.page.locator(".book-page .book-heading", { hasText: "Newest" }).count(), 1);
  });

  it("reports a block it cannot measure, keeps the earlier spreads and clears the text after a good run", async () => {
    await openBookWith("Failing Book", [paragraphText(30)]);
    await enterBook();
    await until("a run published", async () => (await revisionShown()) > 0);
    const before = await revisionShown();
    // The block's element never gets its text, as if its text node went missing.
    await app.page.evaluate(() => {
      const own = Object.getOwnPropertyDescriptor(Node.prototype, "textContent");
      Object.defineProperty(HTMLParagraphElement.prototype, "textContent", {
        configurable: true,
        get() {
          return own.get.call(this);
        },
        set(value) {
          if (this.dataset.blockId !== "sc_001:block:0") own.set.call(this, value);
        },
      });
    });
    await retitle("Broken");
    const failure = "Pagination failure: Could not measure block sc_001:block:0";
    await until("the failure shown", async () => (await banner().count()) > 0);
    // The banner's text, then its "Retry" button.
    assert.equal(await banner().evaluate((element) => element.firstChild.textContent), failure);
    assert.equal(await revisionShown(), before);
    assert.equal(await app.page.locator(".book-page .book-paragraph").count(), 1);
    await app.page.evaluate(() => delete HTMLParagraphElement.prototype.textContent);
    await retitle("Mended");
    await until("the banner gone", async () => (await banner().count()) === 0);
    assert.ok((await revisionShown()) > before);
  });

  it("sets a damaged book settings file aside and lays the book out with the defaults", async () => {
    const folder = await openBookWith("Damaged Settings", [paragraphText(20)], { "book/book-settings.json": '{"schemaVersion":1,"page":' });
    const aside = (await readdir(path.join(folder, "book"))).filter((name) => name.startsWith("book-settings.damaged-"));
    assert.equal(aside.length, 1);
    assert.equal(await readFile(path.join(folder, "book", aside[0]), "utf8"), '{"schemaVersion":1,"page":');
    await enterBook();
    await app.page.locator(".book-page .book-paragraph").first().waitFor();
  });

  it("draws a spread of text", async () => {
    const paragraphs = Array.from({ length: 24 }, (_, index) => paragraphText(90, index));
    await openBookWith("Spread Book", paragraphs);
    await enterBook();
    await app.page.getByRole("button", { name: "Next spread" }).click();
    await app.page.locator(".book-spread[data-spread-index='1'] .book-page-left .book-paragraph").first().waitFor();
    // Wide enough for the whole spread beside the side panels.
    await app.page.setViewportSize({ width: 1920, height: 1000 });
    const file = path.join(app.screenshotDir, "open-book-spread.png");
    await app.page.locator(".book-spread").screenshot({ path: file });
    console.log(`screenshot: ${file}`);
  });
});
