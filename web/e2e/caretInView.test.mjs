// Typing at the desk keeps the caret in view: the sheet's scroll area moves only when
// the caret would leave it, and nothing around the area ever scrolls.
import assert from "node:assert/strict";
import { describe, it } from "node:test";

import { useBrowserFixture } from "./fixture.mjs";
import { workspacePageLoader } from "./testPageBundle.mjs";

const paragraph = (words) => ({ type: "paragraph", content: [{ type: "text", text: Array(words).fill("word").join(" ") }] });
const longScene = { type: "doc", content: Array.from({ length: 60 }, () => paragraph(80)) };

const app = useBrowserFixture({
  host: false,
  async setUp({ page }) {
    const load = await workspacePageLoader();
    await load(page);
  },
});

/** The area's scroll offset, whether the caret lies inside the area's box, and every other scroll offset on the page. */
function where() {
  return app.page.evaluate(() => {
    const area = document.querySelector(".draft-scroll-area");
    const box = area.getBoundingClientRect();
    const { view } = document.querySelector(".ProseMirror").editor;
    const caret = view.coordsAtPos(view.state.selection.head);
    const others = [...document.querySelectorAll("*")]
      .filter((element) => element !== area && element.scrollTop !== 0 && !element.closest(".navigator-content"))
      .map((element) => element.className);
    return {
      scrollTop: area.scrollTop,
      caretShown: caret.top >= box.top && caret.bottom <= box.top + area.clientHeight,
      others: [...others, ...(window.scrollY === 0 ? [] : ["window"])],
    };
  });
}

async function mountAtEnd() {
  await app.page.evaluate((scene) => window.__vwWorkspace.mount(scene, 3, 2), longScene);
  await app.page.evaluate(() => window.__vwWorkspace.focusEnd());
  await app.page.evaluate(() => new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done))));
}

describe("typing at the desk", () => {
  it("scrolls nothing while the caret stays in view", async () => {
    await mountAtEnd();
    const before = await where();
    assert.equal(before.caretShown, true);
    assert.ok(before.scrollTop > 0, "the scene is longer than its area");
    await app.page.keyboard.type("and more");
    assert.deepEqual(await where(), { ...before, caretShown: true });
  });

  // Enter is the editor's own (the browser brings a typed letter into view by itself).
  it("brings the caret back into the area, and only the area, after an Enter out of its view", async () => {
    const cases = [
      ["the area scrolled to the top", () => (document.querySelector(".draft-scroll-area").scrollTop = 0)],
      [
        "the caret at the area's foot",
        () => {
          const area = document.querySelector(".draft-scroll-area");
          const { view } = document.querySelector(".ProseMirror").editor;
          const caret = view.coordsAtPos(view.state.selection.head);
          area.scrollTop -= area.getBoundingClientRect().top + area.clientHeight - caret.bottom;
        },
      ],
    ];
    for (const [name, scroll] of cases) {
      await mountAtEnd();
      await app.page.evaluate(scroll);
      await app.page.keyboard.press("Enter");
      const after = await where();
      assert.equal(after.caretShown, true, name);
      assert.deepEqual(after.others, [], name);
    }
  });
});
