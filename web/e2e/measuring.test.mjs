// The book's line measuring in Chromium: line ends come from the layout engine, so
// letters of different widths break differently, and every measured count is what
// the drawn paragraph shows.
import assert from "node:assert/strict";
import { describe, it } from "node:test";

import { useBrowserFixture } from "./fixture.mjs";
import { bundleTestPage } from "./testPageBundle.mjs";

const app = useBrowserFixture({
  host: false,
  async setUp({ page }) {
    const { script, style } = await bundleTestPage("measurePage.ts");
    await page.setContent(`<!doctype html><html lang="en"><head><meta charset="utf-8"></head><body></body></html>`);
    await page.addStyleTag({ content: style });
    await page.addScriptTag({ content: script });
    await page.waitForFunction(() => typeof window.__vwMeasure === "function");
  },
});

const measure = (texts) => app.page.evaluate((given) => window.__vwMeasure(given), texts);

describe("measuring line ends", () => {
  it("gives narrow-letter and wide-letter paragraphs of equal length different line counts", async () => {
    const narrow = Array.from({ length: 60 }, () => "illi").join(" ");
    const wide = Array.from({ length: 60 }, () => "mwmw").join(" ");
    assert.equal(narrow.length, wide.length);
    const [thin, broad] = await measure([narrow, wide]);
    assert.ok(broad.lines > thin.lines, JSON.stringify({ thin, broad }));
  });

  it("counts, over 200 paragraphs, exactly the lines each drawn paragraph is tall, with the ends a reading of every candidate gives", async () => {
    const words = "a quiet harbour of the north where lanterns hung and shipwrights argued through the long evenings".split(" ");
    const texts = Array.from({ length: 200 }, (_, index) =>
      Array.from({ length: 5 + ((index * 37) % 160) }, (_, w) => words[(w + index) % words.length]).join(" "),
    );
    texts[7] = "A line\nbroken by hand\nand again";
    const measured = await measure(texts);
    for (const [index, { lines, height, linear }] of measured.entries()) {
      assert.ok(Math.abs(height / 25.2 - lines) < 0.01, `paragraph ${index}: ${lines} lines measured, ${height / 25.2} drawn`);
      assert.ok(linear, `paragraph ${index}: the line ends differ from a reading of every candidate`);
    }
    assert.equal(measured[7].lines, 3);
  });
});
