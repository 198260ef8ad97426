// The scene editor alone in Chromium, driven with the keyboard and the mouse as a
// writer drives it: what it reports, what the toolbar shows and does, and how a
// scene it cannot load stays untouched.
import assert from "node:assert/strict";
import { mkdir } from "node:fs/promises";
import path from "node:path";
import { describe, it } from "node:test";

import { useBrowserFixture } from "./fixture.mjs";
import { editorPageLoader } from "./testPageBundle.mjs";

const text = (value, marks) => (marks ? { type: "text", text: value, marks } : { type: "text", text: value });
const para = (...content) => (content.length > 0 ? { type: "paragraph", content } : { type: "paragraph" });
const doc = (...content) => ({ type: "doc", content });
const sceneBreak = { type: "horizontalRule", attrs: { role: "scene-break" } };
const font = (family, fontSize) => [{ type: "fontFamily", attrs: { family, fontSize } }];

let load;
const app = useBrowserFixture({
  host: false,
  async setUp({ page }) {
    load = await editorPageLoader();
    await load(page);
  },
});

const call = (name, ...args) => app.page.evaluate(([n, a]) => window.__vwEditor[n](...a), [name, args]);
// The editor reports a change after the frame that shows it, so the log is read after the next one.
const afterFrame = () => app.page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => setTimeout(resolve, 0))));
const log = async () => {
  await afterFrame();
  return call("log");
};
const editorDocument = () => call("document");

async function mount(content, options) {
  await call("mount", content, options);
}

// The editor reads a caret moved by the browser when the selection change event
// comes, a moment after the key; this waits for its report of the new selection.
async function settled(action) {
  const seen = (await log()).selections.length;
  await action();
  await app.page.waitForFunction((count) => window.__vwEditor.log().selections.length > count, seen);
}
const move = (key) => settled(() => app.page.keyboard.press(key));

// Clicks the caret to the start of the first block or below the last one (the end),
// then forgets what that reported.
async function caretAt(where) {
  if (where === "start") await app.page.click(".draft-editor > :first-child", { position: { x: 1, y: 8 } });
  else await app.page.click(".draft-editor", { position: { x: 100, y: 500 } });
  await app.page.waitForFunction(() => document.activeElement?.classList.contains("draft-editor"));
  await call("clearLog");
}

const lastChange = async () => (await log()).changes.at(-1)?.document;

describe("reporting", () => {
  it("reports one typed letter once, with the whole document and its counts", async () => {
    await mount(doc(para(text("Hello"))));
    await caretAt("end");
    await app.page.keyboard.type("!");
    const { changes } = await log();
    const expected = doc(para(text("Hello!")));
    assert.deepEqual(changes, [{ document: expected, counts: { wordCount: 1, characterCount: JSON.stringify(expected).length } }]);
  });

  it("reports only the selection when the caret moves", async () => {
    await mount(doc(para(text("Hello"))));
    await caretAt("end");
    await move("ArrowLeft");
    const { changes, selections } = await log();
    assert.deepEqual(changes, []);
    assert.deepEqual(selections, [""]);
  });

  it("reports nothing for clicks into a scene that ends with a scene break", async () => {
    await mount(doc(para(text("Before")), sceneBreak));
    await call("clearLog");
    await app.page.click(".draft-editor p");
    await move("ArrowLeft");
    assert.deepEqual((await log()).changes, []);
  });

  it("takes a document passed in without reporting it; the same document again changes nothing", async () => {
    await mount(doc(para(text("first"))));
    await call("setContent", doc(para(text("restored copy"))));
    assert.equal(await app.page.textContent(".draft-editor"), "restored copy");
    await call("setContent", doc(para(text("restored copy"))));
    assert.equal(await app.page.textContent(".draft-editor"), "restored copy");
    assert.deepEqual((await log()).changes, []);
  });

  it("reports the selected text: two paragraphs joined by one line feed, nothing for a caret", async () => {
    await mount(doc(para(text("First")), para(text("Second"))));
    await caretAt("start");
    await move("Shift+ArrowDown");
    await move("Shift+ArrowRight");
    await move("Shift+ArrowRight");
    assert.equal((await log()).selections.at(-1), "First\nSe");
    await move("ArrowRight");
    assert.equal((await log()).selections.at(-1), "");
  });
});

describe("keys", () => {
  const list = (...items) => ({ type: "bulletList", content: items.map((content) => ({ type: "listItem", content })) });

  for (const [name, start, keys, expected] of [
    ["plain Enter splits a paragraph", doc(para(text("ab"))), ["Enter"], doc(para(text("a")), para(text("b")))],
    ["plain Enter in a list item splits its paragraph, not the item", doc(list([para(text("ab"))])), ["Enter"], doc(list([para(text("a")), para(text("b"))]), para())],
    ["Shift+Enter makes a hard break", doc(para(text("ab"))), ["Shift+Enter"], doc(para(text("a"), { type: "hardBreak" }, text("b")))],
  ]) {
    it(name, async () => {
      await mount(start);
      await caretAt("start");
      await move("ArrowRight");
      for (const key of keys) await app.page.keyboard.press(key);
      assert.deepEqual(await lastChange(), expected);
    });
  }
});

describe("paragraph focus", () => {
  const marked = () =>
    app.page.evaluate(() => {
      const root = document.querySelector(".draft-editor");
      return {
        active: [...root.querySelectorAll(".wickglass-active-paragraph")].map((element) => element.textContent),
        root: ["wickglass-paragraph-focus", "wickglass-has-active-paragraph"].filter((name) => root.classList.contains(name)),
      };
    });

  it("marks the paragraph with the caret, follows it, and clears every mark when turned off", async () => {
    await mount(doc(para(text("One")), para(text("Two"))), { paragraphFocus: true });
    await caretAt("end");
    assert.deepEqual(await marked(), { active: ["Two"], root: ["wickglass-paragraph-focus", "wickglass-has-active-paragraph"] });
    await move("ArrowUp");
    assert.deepEqual((await marked()).active, ["One"]);
    await call("setParagraphFocus", false);
    assert.deepEqual(await marked(), { active: [], root: [] });
    await call("setParagraphFocus", true);
    assert.deepEqual((await marked()).active, ["One"]);
    assert.deepEqual((await log()).changes, []);
  });
});

describe("toolbar", () => {
  const pickers = () => app.page.evaluate(() => [...document.querySelectorAll(".toolbar select")].map((select) => select.value));
  const activeButtons = () => app.page.evaluate(() => [...document.querySelectorAll(".toolbar button.active")].map((b) => b.textContent));

  it("is labelled and shows Georgia and Default for unmarked text", async () => {
    await mount(doc(para(text("plain"))));
    await caretAt("end");
    assert.equal(await app.page.getAttribute(".toolbar", "aria-label"), "Formatting toolbar");
    assert.deepEqual(await pickers(), ["Georgia", "default"]);
    assert.deepEqual(await activeButtons(), ["Body"]);
  });

  it("sets a size and keeps the family already on the text, and Default takes the size off", async () => {
    await mount(doc(para(text("styled", font("Arial", null)))));
    await caretAt("start");
    await app.page.keyboard.press("Control+A");
    await app.page.selectOption("select[aria-label='Font size']", "24px");
    assert.deepEqual(await lastChange(), doc(para(text("styled", font("Arial", "24px")))));
    assert.deepEqual(await pickers(), ["Arial", "24px"]);
    await app.page.selectOption("select[aria-label='Font size']", "default");
    assert.deepEqual(await lastChange(), doc(para(text("styled", font("Arial", null)))));
  });

  it("sets a family, and the editor keeps the keyboard afterwards", async () => {
    await mount(doc(para(text("word"))));
    await caretAt("start");
    await app.page.keyboard.press("Control+A");
    await app.page.selectOption("select[aria-label='Font']", "Garamond");
    assert.deepEqual(await lastChange(), doc(para(text("word", font("Garamond", null)))));
    await move("ArrowRight");
    await app.page.keyboard.type("s");
    assert.deepEqual(await editorDocument(), doc(para(text("words", font("Garamond", null)))));
  });

  // A document that ends in anything but a paragraph gets an empty one after it from the editor.
  const word = doc(para(text("word")));
  for (const [label, start, expected, active] of [
    ["Bold", word, doc(para(text("word", [{ type: "bold" }]))), ["Body", "Bold"]],
    ["Italic", word, doc(para(text("word", [{ type: "italic" }]))), ["Body", "Italic"]],
    ["Underline", word, doc(para(text("word", [{ type: "underline" }]))), ["Body", "Underline"]],
    ["Heading", word, doc({ type: "heading", attrs: { level: 2 }, content: [text("word")] }, para()), ["Heading"]],
    ["Body", doc({ type: "heading", attrs: { level: 2 }, content: [text("word")] }), doc(para(text("word")), para()), ["Body"]],
    ["Quote", word, doc({ type: "blockquote", content: [para(text("word"))] }, para()), ["Body", "Quote"]],
  ]) {
    it(`"${label}" formats the selection and is drawn active there`, async () => {
      await mount(start);
      await caretAt("start");
      await app.page.keyboard.press("Control+A");
      await app.page.click(`.toolbar button:text-is("${label}")`);
      assert.deepEqual(await lastChange(), expected);
      // The states hold at a caret inside the formatted block (the selection also spans the trailing paragraph).
      await settled(() => app.page.click(".draft-editor > :first-child", { position: { x: 30, y: 8 } }));
      assert.deepEqual(await activeButtons(), active);
      assert.equal(await app.page.evaluate(() => document.activeElement?.classList.contains("draft-editor")), true);
    });
  }

  it('"Scene break" inserts a scene break drawn with its sign, and is never active', async () => {
    await mount(doc(para(text("before"))));
    await caretAt("end");
    await app.page.click('.toolbar button:text-is("Scene break")');
    const inserted = (await lastChange()).content.map((node) => node.type);
    assert.deepEqual(inserted.slice(0, 2), ["paragraph", "horizontalRule"]);
    assert.equal(await app.page.evaluate(() => getComputedStyle(document.querySelector(".draft-editor hr"), "::after").content), '"⁂"');
    assert.deepEqual(await activeButtons(), ["Body"]);
  });

  it("offers the handwriting font by its name and sets its family id", async () => {
    await mount(doc(para(text("word"))), { handwritingFont: { familyId: "vw-hand-1", displayName: "My Hand" } });
    await caretAt("start");
    await app.page.keyboard.press("Control+A");
    await app.page.selectOption("select[aria-label='Font']", { label: "My Hand" });
    assert.deepEqual(await lastChange(), doc(para(text("word", font("vw-hand-1", null)))));
  });
});

describe("a scene the editor cannot load", () => {
  it("is shown read-only with a notice, takes no typing and reports nothing", async () => {
    await mount(doc(para(text("Kept words")), { type: "footnote", content: [para(text("a note"))] }));
    const notice = await app.page.textContent(".draft-read-only-notice");
    assert.match(notice, /read-only and nothing will be saved over it/);
    assert.match(notice, /Unknown node type: footnote/);
    assert.equal(await app.page.locator("[contenteditable='true']").count(), 0);
    assert.equal(await app.page.locator(".toolbar > *").count(), 0);
    await app.page.click(".draft-read-only");
    await app.page.keyboard.type("overwrite");
    assert.equal(await app.page.textContent(".draft-read-only"), "Kept wordsa note");
    assert.deepEqual((await log()).changes, []);
  });
});

describe("screenshots", () => {
  const sample = doc(
    { type: "heading", attrs: { level: 2 }, content: [text("The Lantern")] },
    para(text("The lantern swung in the dark, and the road was long.")),
    para(text("Nobody's", [{ type: "italic" }]), text(" boots made a sound.")),
    { type: "blockquote", content: [para(text("Keep to the lit side of the road."))] },
    sceneBreak,
    para(text("Morning came late.")),
  );
  for (const [width, height] of [[1366, 768], [1920, 1080]]) {
    it(`are written at ${width} × ${height}`, async () => {
      await app.page.setViewportSize({ width, height });
      await mount(sample);
      await mkdir(app.screenshotDir, { recursive: true });
      const file = path.join(app.screenshotDir, `scene-editor-alone-${width}x${height}.png`);
      await app.page.screenshot({ path: file });
      console.log(`screenshot: ${file}`);
    });
  }
});
