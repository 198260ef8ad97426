// The project emblem in Chromium through the test host: imported from the identity
// dialog, shown there, saved in project.json and copied under assets/emblems/; a file
// over the emblem limit is refused with its text in a notice.
import assert from "node:assert/strict";
import { open, readdir, readFile, writeFile } from "node:fs/promises";
import path from "node:path";
import { describe, it } from "node:test";
import { deflateSync } from "node:zlib";

import { useBrowserFixture } from "./fixture.mjs";
import { logOf } from "./harness.mjs";
import { beginBook, leaveStudy, readJson, until } from "./pageSteps.mjs";

const app = useBrowserFixture({ prompts: true, fresh: true });

/** A PNG of `width` × `height` opaque RGB pixels in a gradient. */
function gradientPng(width, height) {
  const crcTable = Array.from({ length: 256 }, (_, n) => {
    let c = n;
    for (let k = 0; k < 8; k++) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
    return c >>> 0;
  });
  const crc = (bytes) => {
    let c = 0xffffffff;
    for (const byte of bytes) c = crcTable[(c ^ byte) & 0xff] ^ (c >>> 8);
    return (c ^ 0xffffffff) >>> 0;
  };
  const chunk = (type, data) => {
    const body = Buffer.concat([Buffer.from(type, "ascii"), data]);
    const out = Buffer.alloc(body.length + 8);
    out.writeUInt32BE(data.length, 0);
    body.copy(out, 4);
    out.writeUInt32BE(crc(body), body.length + 4);
    return out;
  };
  const header = Buffer.alloc(13);
  header.writeUInt32BE(width, 0);
  header.writeUInt32BE(height, 4);
  header.set([8, 2, 0, 0, 0], 8);
  const rows = Buffer.alloc((width * 3 + 1) * height);
  for (let y = 0; y < height; y++) {
    for (let x = 0; x < width; x++) rows.set([(x * 8) & 0xff, (y * 8) & 0xff, 120], y * (width * 3 + 1) + 1 + x * 3);
  }
  return Buffer.concat([
    Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]),
    chunk("IHDR", header),
    chunk("IDAT", deflateSync(rows)),
    chunk("IEND", Buffer.alloc(0)),
  ]);
}

const dialog = () => app.page.getByRole("dialog", { name: "Project identity" });
const emblem = () => dialog().getByRole("img", { name: "Project emblem" });

async function saved(folder) {
  await app.page.keyboard.press("Control+s");
  await app.page.waitForSelector('.save-status[data-status="saved"]');
  return readJson(folder, "project.json");
}

describe("project emblem", () => {
  it("imports an emblem from the identity dialog, shows it and saves its path", async () => {
    const folder = await beginBook(app.page, app.host, app.promptAnswers, { folder: await app.folders.make("vw-e2e-emblem-"), title: "Harbour Lights" });
    await app.page.getByRole("button", { name: "Continue writing" }).click();
    await leaveStudy(app.page);
    const picked = path.join(await app.folders.make("vw-e2e-emblem-pick-"), "Harbour crest.jpeg");
    const picture = gradientPng(24, 16);
    // The name says JPEG; the content is a PNG, and the copy is named by its content.
    await writeFile(picked, picture);

    await app.page.getByRole("button", { name: "Project Identity" }).click();
    assert.equal(await emblem().count(), 0);
    await app.host.control("/test/dialogs", { answers: [picked] });
    await dialog().getByRole("button", { name: "Import emblem…" }).click();
    await emblem().waitFor();
    await until("the emblem is drawn", () => emblem().evaluate((image) => image.complete && image.naturalWidth === 24));

    const asked = (await logOf(app.host, ["plugin:dialog|open"])).at(-1);
    assert.equal(asked.args.options.title, "Import project emblem");
    assert.deepEqual(asked.args.options.filters, [{ name: "Images", extensions: ["png", "jpg", "jpeg", "webp"] }]);
    const [imported] = await logOf(app.host, ["import_project_identity_image"]);
    assert.deepEqual(imported.args, { root: folder, sourcePath: picked });

    const manifest = await saved(folder);
    assert.match(manifest.identity.emblemPath, /^assets\/emblems\/emblem-[0-9a-f]{32}\.png$/);
    assert.deepEqual(await readdir(path.join(folder, "assets/emblems")), [path.basename(manifest.identity.emblemPath)]);
    assert.deepEqual(await readFile(path.join(folder, manifest.identity.emblemPath)), picture);
    assert.equal(manifest.identity.coverTitle, "Harbour Lights");

    const shown = await emblem().getAttribute("src");
    // Over the 25 MB limit by one byte: refused, with its text after the operation's name.
    const huge = path.join(path.dirname(picked), "huge.png");
    await writeFile(huge, picture);
    const handle = await open(huge, "r+");
    await handle.truncate(26_214_400 + 1);
    await handle.close();
    await app.host.control("/test/dialogs", { answers: [huge] });
    await dialog().getByRole("button", { name: "Import emblem…" }).click();
    let notices = [];
    await until("the failure's notice", async () => {
      notices = (await logOf(app.host, ["plugin:dialog|message"])).map((entry) => entry.args.message);
      return notices.length > 0;
    });
    assert.deepEqual(notices, ["Emblem import failed: Emblem is larger than the 25 MB safety limit"]);
    assert.equal(await emblem().getAttribute("src"), shown);
    await until("the emblem is still drawn", () => emblem().evaluate((image) => image.complete && image.naturalWidth === 24));
    await dialog().getByRole("button", { name: "Done" }).click();
    const after = await saved(folder);
    assert.equal(after.identity.emblemPath, manifest.identity.emblemPath);
    assert.equal((await readdir(path.join(folder, "assets/emblems"))).length, 1);
  });
});
