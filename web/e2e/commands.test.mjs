// The command interface as the page sees it: replies and rejections, the permission
// check, the opener's scope, dialogs answered from the queue and the test controls.
import assert from "node:assert/strict";
import { mkdtemp, rm, writeFile } from "node:fs/promises";
import { tmpdir } from "node:os";
import path from "node:path";
import { describe, it } from "node:test";

import { useBrowserFixture } from "./fixture.mjs";
import { invoke, logOf, openApp } from "./harness.mjs";

const app = useBrowserFixture({ reset: true, setUp: ({ page, host }) => openApp(page, host) });

describe("invoke", () => {
  const cases = [
    { name: "plugin:app|version", args: {}, ok: true, value: "0.11.0" },
    // The window is configured to start in full screen.
    { name: "plugin:window|is_fullscreen", args: { label: "main" }, ok: true, value: true },
    { name: "no_such_command", args: {}, ok: false, value: "Command no_such_command not found" },
    {
      name: "read_project_file",
      args: {},
      ok: false,
      value:
        "invalid args `root` for command `read_project_file`: command read_project_file missing required key root",
    },
    {
      name: "plugin:window|minimize",
      args: { label: "main" },
      ok: false,
      value: "Command plugin:window|minimize not allowed by ACL",
    },
    {
      name: "plugin:shell|execute",
      args: {},
      ok: false,
      value: "Command plugin:shell|execute not allowed by ACL",
    },
  ];
  for (const c of cases) {
    it(`${c.name} ${c.ok ? "resolves with" : "rejects with the bare string"} ${JSON.stringify(c.value)}`, async () => {
      const outcome = await invoke(app.page, c.name, c.args);
      assert.deepEqual(outcome, { ok: c.ok, value: c.value, type: typeof c.value });
    });
  }

  it("a refused command runs nothing but is still logged as called", async () => {
    await invoke(app.page, "plugin:window|minimize", { label: "main" });
    assert.deepEqual(await logOf(app.host, ["plugin:window|minimize"]), [
      { command: "plugin:window|minimize", args: { label: "main" } },
    ]);
    assert.deepEqual(await app.host.control("/test/state"), { fullscreen: true, closed: false });
  });
});

describe("invokeEach", () => {
  it("settles each call of a group in its place and order, failures included", async () => {
    const root = await mkdtemp(path.join(tmpdir(), "vw-e2e-each-"));
    try {
      await writeFile(path.join(root, "notes.txt"), "chapter one");
      const outcomes = await app.page.evaluate(
        (root) =>
          window.__VELLUMWICK__.invokeEach("read_project_file", [
            { root, relativePath: "notes.txt" },
            { root, relativePath: "missing.txt" },
            {},
            { root, relativePath: "notes.txt" },
          ]),
        root,
      );
      assert.deepEqual(
        outcomes.map((outcome) => [outcome.ok, outcome.ok ? outcome.value : String(outcome.value).split(":")[0]]),
        [
          [true, "chapter one"],
          [false, "Project file 'missing.txt' not found or unreadable"],
          [false, "invalid args `root` for command `read_project_file`"],
          [true, "chapter one"],
        ],
      );
    } finally {
      await rm(root, { recursive: true, force: true });
    }
  });
});

describe("window state", () => {
  it("set_fullscreen and close change the recorded state, and reset restores the start", async () => {
    const page = app.page;
    assert.equal((await invoke(page, "plugin:window|set_fullscreen", { label: "main", value: false })).ok, true);
    assert.deepEqual(await invoke(page, "plugin:window|is_fullscreen", { label: "main" }), {
      ok: true,
      value: false,
      type: "boolean",
    });
    assert.equal((await invoke(page, "plugin:window|close", { label: "main" })).ok, true);
    assert.deepEqual(await app.host.control("/test/state"), { fullscreen: false, closed: true });
    await app.host.control("/test/reset", {});
    assert.deepEqual(await app.host.control("/test/state"), { fullscreen: true, closed: false });
  });
});

describe("opener", () => {
  const allowed = ["http://example.com/a", "https://example.com/b?c=d", "mailto:ink@example.com", "tel:+441234"];
  for (const url of allowed) {
    it(`open_url ${url} goes to the system's handler`, async () => {
      const outcome = await invoke(app.page, "plugin:opener|open_url", { url });
      assert.deepEqual(outcome, { ok: true, value: null, type: "object" });
      assert.deepEqual(await app.host.control("/test/opened"), [{ kind: "url", value: url }]);
    });
  }

  const refused = [
    { args: { url: "ftp://example.com/file" }, error: "Not allowed to open url ftp://example.com/file" },
    { args: { url: "file:///etc/hosts" }, error: "Not allowed to open url file:///etc/hosts" },
    {
      args: { url: "https://example.com/", with: "firefox" },
      error: "Not allowed to open url https://example.com/ with firefox",
    },
  ];
  for (const c of refused) {
    it(`open_url ${JSON.stringify(c.args)} is refused`, async () => {
      const outcome = await invoke(app.page, "plugin:opener|open_url", c.args);
      assert.deepEqual(outcome, { ok: false, value: c.error, type: "string" });
      assert.deepEqual(await app.host.control("/test/opened"), []);
    });
  }

  it("open_path opens any path with the default handler", async () => {
    const path = "/tmp/exports/The Long Winter.docx";
    assert.equal((await invoke(app.page, "plugin:opener|open_path", { path })).ok, true);
    assert.deepEqual(await app.host.control("/test/opened"), [{ kind: "path", value: path }]);
  });
});

describe("dialogs", () => {
  it("confirmations take the queued answers in order, then count as No", async () => {
    await app.host.control("/test/dialogs", { answers: [true, false] });
    const ask = () =>
      invoke(app.page, "plugin:dialog|message", { message: "Delete this scene?", buttons: "YesNo" });
    assert.equal((await ask()).value, true);
    assert.equal((await ask()).value, false);
    assert.equal((await ask()).value, false);
  });

  it("open and save dialogs take paths, lists or null, and cancel when nothing is queued", async () => {
    await app.host.control("/test/dialogs", {
      answers: ["/tmp/cover.png", ["/tmp/a.png", "/tmp/b.png"], null, "/tmp/book.pdf"],
    });
    const page = app.page;
    const open = (options) => invoke(page, "plugin:dialog|open", { options });
    const save = () => invoke(page, "plugin:dialog|save", { options: { title: "Export" } });
    assert.equal((await open({ multiple: false })).value, "/tmp/cover.png");
    assert.deepEqual((await open({ multiple: true })).value, ["/tmp/a.png", "/tmp/b.png"]);
    assert.equal((await open({ directory: true })).value, null);
    assert.equal((await save()).value, "/tmp/book.pdf");
    assert.equal((await save()).value, null);
  });
});

describe("test controls", () => {
  it("/test/fail answers the given text for the next N calls only", async () => {
    await app.host.control("/test/fail", { command: "plugin:app|version", error: "disk on fire", times: 2 });
    const version = () => invoke(app.page, "plugin:app|version", {});
    assert.deepEqual(await version(), { ok: false, value: "disk on fire", type: "string" });
    assert.deepEqual(await version(), { ok: false, value: "disk on fire", type: "string" });
    assert.deepEqual(await version(), { ok: true, value: "0.11.0", type: "string" });
  });

  it("/test/log lists the calls with their arguments in order", async () => {
    const page = app.page;
    await invoke(page, "plugin:app|version", {});
    await invoke(page, "plugin:opener|open_url", { url: "https://example.com/" });
    await invoke(page, "plugin:app|version", {});
    assert.deepEqual(await logOf(app.host, ["plugin:app|version", "plugin:opener|open_url"]), [
      { command: "plugin:app|version", args: {} },
      { command: "plugin:opener|open_url", args: { url: "https://example.com/" } },
      { command: "plugin:app|version", args: {} },
    ]);
  });

  it("a slow command holds up the one that arrived after it", async () => {
    const page = app.page;
    const kDelayMs = 300;
    await app.host.control("/test/delay", { command: "plugin:window|is_fullscreen", ms: kDelayMs });
    // The second call is sent only once the host has begun the first.
    await page.evaluate(() => {
      window.__vwGate = new Promise((resolve) => (window.__vwOpenGate = resolve));
    });
    const finished = page.evaluate(async () => {
      const sent = performance.now();
      const slow = window.__VELLUMWICK__.invoke("plugin:window|is_fullscreen", { label: "main" });
      await window.__vwGate;
      const quick = window.__VELLUMWICK__.invoke("plugin:app|version", {}).then(() => performance.now() - sent);
      const [, quickAfter] = await Promise.all([slow, quick]);
      return quickAfter;
    });
    await waitForLog(["plugin:window|is_fullscreen"]);
    await page.evaluate(() => window.__vwOpenGate());
    // Held up, the quick one is answered only once the slow one's delay is over. (Which
    // of the two answers the page takes first is the browser's: they come on two
    // connections.)
    const quickAfter = await finished;
    assert.ok(quickAfter >= kDelayMs, `the quick call was answered ${quickAfter} ms after the slow one was sent`);
    await app.host.control("/test/delay", { command: "plugin:window|is_fullscreen", ms: 0 });
  });
});

// Polls the host's log until these commands appear in it; the controls are answered
// while a command runs.
async function waitForLog(names) {
  for (;;) {
    const seen = (await logOf(app.host, names)).map((entry) => entry.command);
    if (names.every((name) => seen.includes(name))) return;
    await new Promise((resolve) => setTimeout(resolve, 10));
  }
}
