// The guarded export write from the page: bytes made in the page reach the disk through
// the real wrappers, the test host and the native command, and read back byte for byte.
import assert from "node:assert/strict";
import { mkdir, readdir, readFile, writeFile } from "node:fs/promises";
import path from "node:path";
import { describe, it } from "node:test";

import { useBrowserFixture } from "./fixture.mjs";
import { openApp } from "./harness.mjs";
import { bundleTestPage } from "./testPageBundle.mjs";

const kRefusal = "Choose an export folder outside project data, without links or path aliases";

/** The bytes exportPage.ts makes. */
function patternBytes(length) {
  return Buffer.from(Uint8Array.from({ length }, (_, i) => (i * 31 + (i >> 15)) & 0xff));
}

let folder;
const app = useBrowserFixture({
  async setUp({ page, host, folders }) {
    folder = await folders.make("vw e2e export-é-");
    await openApp(page, host);
    await page.evaluate((await bundleTestPage("exportPage.ts")).script);
  },
});

function write(target, name, length) {
  return app.page.evaluate(([f, n, l]) => window.__vwExport.write(f, n, l), [target, name, length]);
}

describe("export write from the page", () => {
  it("writes bytes spanning several slices into a new folder, read back byte for byte", async () => {
    // Over three slices of the page's base64 encoding, ending part-way into the last.
    const length = 3 * 32_768 + 12_345;
    const target = path.join(folder, "new shelf");
    assert.deepEqual(await write(target + "/", "Book - Manuscript.pdf", length), { ok: true, value: length });
    assert.deepEqual(await readFile(path.join(target, "Book - Manuscript.pdf")), patternBytes(length));
  });

  it("replaces an existing export whole and leaves no sibling", async () => {
    const target = path.join(folder, "replaced");
    await mkdir(target);
    await writeFile(path.join(target, "Book.md"), "the previous export, longer than the new one");
    assert.deepEqual(await write(target, "Book.md", 7), { ok: true, value: 7 });
    assert.deepEqual(await readFile(path.join(target, "Book.md")), patternBytes(7));
    assert.deepEqual(await readdir(target), ["Book.md"]);
  });

  it("is refused inside a project folder, and nothing is written", async () => {
    const project = path.join(folder, "a project");
    await mkdir(project);
    await writeFile(path.join(project, "project.json"), "{}");
    assert.deepEqual(await write(project, "Book.md", 10), { ok: false, value: kRefusal });
    assert.deepEqual(await readdir(project), ["project.json"]);
  });
});
