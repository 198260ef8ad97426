// The opener's link rule on the real page: which clicks go to the system's handler
// and which are left to the web view.
import assert from "node:assert/strict";
import { beforeEach, describe, it } from "node:test";

import { useBrowserFixture } from "./fixture.mjs";
import { logOf, openApp } from "./harness.mjs";

const app = useBrowserFixture();

beforeEach(async () => {
  await openApp(app.page, app.host);
  await app.host.control("/test/reset", {});
});

// Adds a link at the top of the page of the host's own origin; the link handler
// only runs in pages that the host served.
async function addLink(page, attributes) {
  await page.evaluate((attrs) => {
    const link = document.createElement("a");
    link.id = "vw-e2e-link";
    link.textContent = "a link";
    link.style.cssText = "position:fixed;top:0;left:0;z-index:2147483647;background:#fff;padding:8px";
    for (const [name, value] of Object.entries(attrs)) link.setAttribute(name, value);
    document.body.append(link);
  }, attributes);
}

// Clicks and then lets one command round trip pass, so that an open_url that the
// click sent has been logged before the test looks.
async function click(page, modifiers) {
  await page.click("#vw-e2e-link", { modifiers, noWaitAfter: true });
  await page.evaluate(() => window.__VELLUMWICK__.invoke("plugin:app|version", {}));
}

// Nothing listens on the discard port, so a link that the browser follows itself
// fails at once instead of reaching the network.
const unreachable = "https://127.0.0.1:9/story";

describe("link clicks", () => {
  const opened = [
    { what: "target _blank, https", attrs: { href: unreachable, target: "_blank" }, modifiers: [] },
    { what: "target _blank, mailto", attrs: { href: "mailto:ink@example.com", target: "_blank" }, modifiers: [] },
    { what: "Ctrl held, no target", attrs: { href: unreachable }, modifiers: ["Control"] },
    { what: "Shift held, no target", attrs: { href: unreachable }, modifiers: ["Shift"] },
  ];
  for (const c of opened) {
    it(`${c.what}: opened with the system's handler, the page stays`, async () => {
      const page = app.page;
      const before = page.url();
      await addLink(page, c.attrs);
      await click(page, c.modifiers);
      assert.deepEqual(await app.host.control("/test/opened"), [{ kind: "url", value: c.attrs.href }]);
      assert.equal(page.url(), before);
      assert.equal(app.browser.context.pages().length, 1);
    });
  }

  const leftAlone = [
    { what: "Meta held", attrs: { href: unreachable, target: "_blank" }, modifiers: ["Meta"] },
    { what: "Alt held", attrs: { href: unreachable, target: "_blank" }, modifiers: ["Alt"] },
    { what: "another scheme", attrs: { href: "about:blank#elsewhere", target: "_blank" }, modifiers: [] },
    { what: "no target, no modifier", attrs: { href: "#chapter-two" }, modifiers: [] },
  ];
  for (const c of leftAlone) {
    it(`${c.what}: left to the web view`, async () => {
      const page = app.page;
      const before = page.url();
      await addLink(page, c.attrs);
      await click(page, c.modifiers);
      assert.deepEqual(await app.host.control("/test/opened"), []);
      // A new window, if any, is the web view's; this page stays where it is.
      if (c.attrs.target === "_blank") assert.equal(page.url(), before);
      assert.deepEqual(await logOf(app.host, ["plugin:opener|open_url"]), []);
      for (const other of app.browser.context.pages().slice(1)) await other.close();
    });
  }
});
