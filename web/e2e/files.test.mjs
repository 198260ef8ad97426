// The file protocol and the application's origin as the page and a client see them:
// images by absolute path, byte ranges, and the token that guards the files.
import assert from "node:assert/strict";
import { writeFile } from "node:fs/promises";
import path from "node:path";
import { describe, it } from "node:test";

import { useBrowserFixture } from "./fixture.mjs";
import { openApp } from "./harness.mjs";

// A 1 × 1 PNG.
const tinyPng = Buffer.from(
  "iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mNk+M9QDwADhgGAWjR9awAAAABJRU5ErkJggg==",
  "base64",
);

let folder;
let image;
const app = useBrowserFixture({
  async setUp({ page, host, folders }) {
    // A space and a non-ASCII letter, so that the address must be percent-encoded.
    folder = await folders.make("vw e2e bilder-é-");
    image = path.join(folder, "cover #1.png");
    await writeFile(image, tinyPng);
    await openApp(page, host);
  },
});

// Loads an image element from the file protocol in the page.
function loadImage(page, file) {
  return page.evaluate(
    (p) =>
      new Promise((resolve) => {
        const img = new Image();
        img.onload = () => resolve({ loaded: true, width: img.naturalWidth });
        img.onerror = () => resolve({ loaded: false });
        img.src = window.__VELLUMWICK__.fileAddress(p);
      }),
    file,
  );
}

function fileUrl(file) {
  return new URL("/_file/" + encodeURIComponent(file), app.host.url);
}

describe("file protocol in the page", () => {
  it("an image element loads a file by its absolute path", async () => {
    assert.deepEqual(await loadImage(app.page, image), { loaded: true, width: 1 });
  });

  it("an image element whose file is missing fails", async () => {
    assert.deepEqual(await loadImage(app.page, path.join(folder, "gone.png")), { loaded: false });
  });

  it("the page's fetch of a missing file gets a reply that is not OK", async () => {
    const status = await app.page.evaluate(
      (p) => fetch(window.__VELLUMWICK__.fileAddress(p)).then((r) => r.status),
      path.join(folder, "gone.png"),
    );
    assert.equal(status, 404);
  });
});

describe("byte ranges", () => {
  const token = () => ({ "X-Vellumwick-Token": app.host.token });

  it("the file protocol answers a range with 206 and Content-Range", async () => {
    const response = await fetch(fileUrl(image), { headers: { ...token(), Range: "bytes=1-3" } });
    assert.equal(response.status, 206);
    assert.equal(response.headers.get("content-range"), `bytes 1-3/${tinyPng.length}`);
    assert.deepEqual(Buffer.from(await response.arrayBuffer()), tinyPng.subarray(1, 4));
  });

  it("the file protocol refuses a range past the end with 416", async () => {
    const response = await fetch(fileUrl(image), { headers: { ...token(), Range: "bytes=5000-" } });
    assert.equal(response.status, 416);
    assert.equal(response.headers.get("content-range"), `bytes */${tinyPng.length}`);
  });

  for (const asset of ["/", "/assets/branding/vellumwick.png"]) {
    it(`the embedded asset ${asset} answers a range with the same bytes as the whole`, async () => {
      const whole = Buffer.from(await (await fetch(new URL(asset, app.host.url))).arrayBuffer());
      const response = await fetch(new URL(asset, app.host.url), { headers: { Range: "bytes=2-9" } });
      assert.equal(response.status, 206);
      assert.equal(response.headers.get("content-range"), `bytes 2-9/${whole.length}`);
      assert.deepEqual(Buffer.from(await response.arrayBuffer()), whole.subarray(2, 10));
    });
  }
});
