// The window manager's close request as the test host delivers it: the page's close
// handler decides, commands that arrived before it are answered first, and without
// a page that could decide the window closes at once.
import assert from "node:assert/strict";
import { describe, it } from "node:test";

import { useBrowserFixture } from "./fixture.mjs";
import { launchBrowser, logOf, openApp, startHost } from "./harness.mjs";

const app = useBrowserFixture({ reset: true, setUp: ({ page, host }) => openApp(page, host) });

const state = () => app.host.control("/test/state");

// Installs a handler made from `source` (a function body over `calls`, the count of
// its calls so far) and returns how often it ran after one close request.
async function closeWith(source) {
  await app.page.evaluate((body) => {
    window.__vwCloseCalls = 0;
    const decide = new Function("calls", body);
    window.__VELLUMWICK__.setCloseHandler(async () => decide(++window.__vwCloseCalls));
  }, source);
  const answer = await app.host.control("/test/close", {});
  return { answer, calls: await app.page.evaluate(() => window.__vwCloseCalls) };
}

describe("closing the window", () => {
  const cases = [
    { name: "a handler that answers true closes", body: "return true;", closed: true },
    { name: "a handler that answers false keeps the window", body: "return false;", closed: false },
    { name: "a handler that throws closes", body: "throw new Error('broken');", closed: true },
    {
      name: "a handler that takes its time is waited for",
      body: "return new Promise((r) => setTimeout(() => r(false), 300));",
      closed: false,
    },
  ];
  for (const c of cases) {
    it(c.name, async () => {
      const { answer, calls } = await closeWith(c.body);
      assert.deepEqual(answer, { closed: c.closed });
      assert.equal(calls, 1);
      assert.deepEqual(await state(), { fullscreen: true, closed: c.closed });
    });
  }

  it("a page that stayed open is asked again on the next request", async () => {
    await closeWith("return calls > 1;");
    assert.deepEqual(await app.host.control("/test/close", {}), { closed: true });
    assert.equal(await app.page.evaluate(() => window.__vwCloseCalls), 2);
  });

  it("without a handler the window closes", async () => {
    await app.page.evaluate(() => window.__VELLUMWICK__.setCloseHandler(null));
    assert.deepEqual(await app.host.control("/test/close", {}), { closed: true });
  });

  it("the library's Exit closes without asking the page", async () => {
    await app.page.evaluate(() => {
      window.__vwCloseCalls = 0;
      window.__VELLUMWICK__.setCloseHandler(async () => (++window.__vwCloseCalls, false));
      return window.__VELLUMWICK__.invoke("plugin:window|close", { label: "main" });
    });
    assert.deepEqual(await state(), { fullscreen: true, closed: true });
    assert.equal(await app.page.evaluate(() => window.__vwCloseCalls), 0);
  });

  // The host has ended the command's run when it asks; its reply may still be on
  // the way to the page, so the page sees that the ask came after the delay.
  it("a command that arrived before the request has run to its end before the page is asked", async () => {
    await app.host.control("/test/delay", { command: "plugin:app|version", ms: 400 });
    await app.page.evaluate(() => {
      window.__vwSent = performance.now();
      window.__VELLUMWICK__.invoke("plugin:app|version", {});
      window.__VELLUMWICK__.setCloseHandler(async () => {
        window.__vwAskedAfter = performance.now() - window.__vwSent;
        return false;
      });
    });
    while ((await logOf(app.host, ["plugin:app|version"])).length === 0) {
      await new Promise((resolve) => setTimeout(resolve, 10));
    }
    assert.deepEqual(await app.host.control("/test/close", {}), { closed: false });
    assert.ok((await app.page.evaluate(() => window.__vwAskedAfter)) >= 400);
  });

  it("a reloaded page takes the request over from the one it replaced", async () => {
    await openApp(app.page, app.host);
    const { answer, calls } = await closeWith("return false;");
    assert.deepEqual(answer, { closed: false });
    assert.equal(calls, 1);
  });
});

describe("closing without a page", () => {
  it("closes at once when no page listens", async () => {
    const lone = await startHost();
    try {
      assert.deepEqual(await lone.control("/test/close", {}), { closed: true });
      assert.deepEqual(await lone.control("/test/state"), { fullscreen: true, closed: true });
    } finally {
      await lone.stop();
    }
  });

  it("closes at once when the page that listened has gone", async () => {
    const lone = await startHost();
    const other = await launchBrowser();
    try {
      await openApp(other.page, lone);
      await other.page.evaluate(() => window.__VELLUMWICK__.setCloseHandler(async () => false));
      await other.close();
      assert.deepEqual(await lone.control("/test/close", {}), { closed: true });
    } finally {
      await lone.stop();
    }
  });
});
