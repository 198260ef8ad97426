// The media library in Chromium through the test host: importing images into a scene
// through the dialog queue, the library and the images tab, a thumbnail that is gone,
// replacement, deletion everywhere an image is used, a damaged index and unindexed
// files, each checked against what lands on disk.
import assert from "node:assert/strict";
import { access, readdir, readFile, rm, writeFile } from "node:fs/promises";
import path from "node:path";
import { describe, it } from "node:test";

import { useBrowserFixture } from "./fixture.mjs";
import { logOf } from "./harness.mjs";
import { beginBook as beginBookIn, leaveStudy, readJson, until } from "./pageSteps.mjs";

const scenePath = (id) => `manuscript/scenes/scene-${id}.json`;
const chapterPath = (id) => `manuscript/chapters/chapter-${id}.json`;
const kIndexPath = "media/media-index.json";
const at = "2025-03-01T09:30:00.000Z";

// The opening ritual would stand over the workspace at every opening.
const app = useBrowserFixture({
  prompts: true,
  fresh: true,
  screenshots: true,
  stored: { "vellumwick-writing-preferences": JSON.stringify({ openingRitual: false }) },
});

const exists = (root, relative) => access(path.join(root, relative)).then(() => true, () => false);
const banner = () => app.page.locator(".global-error");
/** The project file an image element shows, without the address's version mark. */
const shownFile = async (image) => decodeURIComponent((await image.getAttribute("src")).split("?")[0]);
/** The banner's own text, without its "Retry" button. */
const bannerText = () => banner().evaluate((element) => element.firstChild.textContent);
const questions = async () => (await logOf(app.host, ["plugin:dialog|message"])).map((entry) => entry.args.message);

/** An image of `width` × `height` in `type`, painted by the page's canvas; `seed` makes its content its own. */
async function paint(type, width, height, seed) {
  const url = await app.page.evaluate(
    ([kind, w, h, n]) => {
      const canvas = document.createElement("canvas");
      canvas.width = w;
      canvas.height = h;
      const g = canvas.getContext("2d");
      const gradient = g.createLinearGradient(0, 0, w, h);
      gradient.addColorStop(0, `hsl(${(n * 47) % 360} 55% 45%)`);
      gradient.addColorStop(1, `hsl(${(n * 47 + 120) % 360} 60% 70%)`);
      g.fillStyle = gradient;
      g.fillRect(0, 0, w, h);
      g.fillStyle = "#fffbe8";
      g.font = `bold ${Math.round(h / 3)}px serif`;
      g.fillText(String(n), w / 10, (h * 2) / 3);
      return canvas.toDataURL(kind, 0.92);
    },
    [type, width, height, seed],
  );
  return Buffer.from(url.slice(url.indexOf(",") + 1), "base64");
}

/** Writes a painted image into a folder of its own and returns its path. */
async function imageFile(name, type = "image/png", seed = 1, width = 160, height = 120) {
  const folder = await app.folders.make("vw-e2e-images-");
  const file = path.join(folder, name);
  await writeFile(file, await paint(type, width, height, seed));
  return file;
}

/** A new book with chapter "Arrival" holding scenes "Dock" (active) and "Inn", open in the workspace. */
async function openTwoScenes(title) {
  const folder = await beginBookIn(app.page, app.host, app.promptAnswers, {
    folder: await app.folders.make("vw-e2e-media-"),
    title,
    shown: ".navigator-content",
  });
  await closeProject();
  const scene = await readJson(folder, scenePath("sc_001"));
  await writeFile(path.join(folder, scenePath("sc_002")), JSON.stringify({ ...scene, id: "sc_002", title: "Inn" }, null, 2));
  await writeFile(path.join(folder, scenePath("sc_001")), JSON.stringify({ ...scene, title: "Dock" }, null, 2));
  const chapter = await readJson(folder, chapterPath("ch_001"));
  await writeFile(path.join(folder, chapterPath("ch_001")), JSON.stringify({ ...chapter, title: "Arrival", sceneOrder: ["sc_001", "sc_002"] }, null, 2));
  await reopen();
  await app.host.control("/test/reset", {});
  return folder;
}

async function closeProject() {
  await app.page.locator(".app-header").getByRole("button", { name: "Close", exact: true }).click();
  await app.page.waitForSelector(".library");
}

async function reopen() {
  await app.page.locator(".library-book-face").first().click();
  await leaveStudy(app.page);
  await app.page.waitForSelector(".navigator-content");
}

const imagesTab = () => app.page.locator(".folio-tabs button", { hasText: "images" }).click();
const chooseScene = (title) => app.page.locator(".scene-select", { hasText: title }).click();
const library = () => app.page.getByRole("dialog", { name: "Project media library" });
const card = (name) => library().locator(".media-card", { has: app.page.locator(".media-card-title", { hasText: name }) });

/** Queues `paths` for the import dialog and imports them into the active scene from the images tab. */
async function importFromTab(paths) {
  await app.host.control("/test/dialogs", { answers: [paths] });
  await imagesTab();
  await app.page.locator(".media-actions").getByRole("button", { name: "Import Image" }).click();
}

/** The index on disk once it lists `count` images. */
async function indexWith(folder, count) {
  await until(`${count} images indexed`, async () => {
    try {
      return (await readJson(folder, kIndexPath)).mediaOrder.length === count;
    } catch {
      return false;
    }
  });
  await until("the import finished", async () => (await app.page.locator(".import-progress").count()) === 0);
  return readJson(folder, kIndexPath);
}

const sceneMedia = async (folder, id) => (await readJson(folder, scenePath(id))).media;

describe("importing images", () => {
  it("imports a PNG, a JPEG and a WebP into the scene, originals byte for byte, with thumbnails", async () => {
    const folder = await openTwoScenes("Three Kinds");
    const files = [
      await imageFile("harbour.png", "image/png", 1),
      await imageFile("cliff.jpeg", "image/jpeg", 2),
      await imageFile("lamp.webp", "image/webp", 3),
    ];
    await importFromTab(files);
    const index = await indexWith(folder, 3);
    const records = index.mediaOrder.map((id) => index.assets[id]);
    assert.deepEqual(records.map((r) => [r.originalFilename, r.mimeType, r.filename.split(".").pop()]), [
      ["harbour.png", "image/png", "png"],
      ["cliff.jpeg", "image/jpeg", "jpg"],
      ["lamp.webp", "image/webp", "webp"],
    ]);
    for (const [at, record] of records.entries()) {
      assert.match(record.id, /^img_[0-9a-f]{32}$/);
      assert.deepEqual(await readFile(path.join(folder, record.relativePath)), await readFile(files[at]));
      assert.equal(record.thumbnailPath, `media/thumbnails/media-${record.id}.webp`);
      assert.equal(await exists(folder, record.thumbnailPath), true);
      assert.deepEqual([record.width, record.height, record.tags], [160, 120, []]);
    }
    await until("the scene saved", async () => (await sceneMedia(folder, "sc_001")).mediaIds.length === 3);
    assert.deepEqual((await sceneMedia(folder, "sc_001")).mediaIds, index.mediaOrder);
    assert.equal(await banner().count(), 0);
    const labels = await app.page.locator(".media-thumbs button").evaluateAll((buttons) => buttons.map((b) => b.getAttribute("aria-label")));
    assert.deepEqual(labels, ["harbour.png", "cliff.jpeg", "lamp.webp"]);
    await app.page.locator(".primary-media img").evaluate((img) => img.decode());
    assert.ok(await app.page.locator(".primary-media img").evaluate((img) => img.naturalWidth > 0));
    await app.page.screenshot({ path: path.join(app.screenshotDir, "media-images-tab.png") });
  });

  it("reuses an image already in the library and attaches all three in the dialog's order", async () => {
    const folder = await openTwoScenes("Reuse");
    const first = await imageFile("anchor.png", "image/png", 4);
    await importFromTab([first]);
    const before = await indexWith(folder, 1);
    const [anchor] = before.mediaOrder;
    await chooseScene("Inn");
    const copy = path.join(await app.folders.make("vw-e2e-copy-"), "anchor-again.png");
    await writeFile(copy, await readFile(first));
    await importFromTab([await imageFile("rope.png", "image/png", 5), copy, await imageFile("sail.jpg", "image/jpeg", 6)]);
    const index = await indexWith(folder, 3);
    assert.equal(index.mediaOrder[0], anchor);
    assert.deepEqual(index.mediaOrder.slice(1).map((id) => index.assets[id].originalFilename), ["rope.png", "sail.jpg"]);
    assert.equal(await bannerText(), "Reused existing image: anchor.png");
    await until("the scene saved", async () => (await sceneMedia(folder, "sc_002")).mediaIds.length === 3);
    assert.deepEqual((await sceneMedia(folder, "sc_002")).mediaIds, [index.mediaOrder[1], anchor, index.mediaOrder[2]]);
    assert.equal((await readdir(path.join(folder, "media/originals"))).length, 3);
  });

  it("reports the second of the same new file in one batch as reused", async () => {
    const folder = await openTwoScenes("Twice");
    const file = await imageFile("gull.webp", "image/webp", 7);
    await importFromTab([file, file]);
    const index = await indexWith(folder, 1);
    const [gull] = index.mediaOrder;
    assert.equal(await bannerText(), "Reused existing image: gull.webp");
    assert.deepEqual((await sceneMedia(folder, "sc_001")).mediaIds, [gull]);
    assert.deepEqual(await readdir(path.join(folder, "media/originals")), [index.assets[gull].filename]);
  });

  it("stops a batch at a failure, keeping what came before it, and says why in the status line and the banner", async () => {
    const folder = await openTwoScenes("Broken Batch");
    const notImage = path.join(await app.folders.make("vw-e2e-text-"), "notes.png");
    await writeFile(notImage, "not a picture at all");
    await importFromTab([await imageFile("first.png", "image/png", 40), notImage, await imageFile("third.png", "image/png", 41)]);
    const status = app.page.locator(".import-progress");
    await status.filter({ hasText: "Import failed: " }).waitFor();
    const reason = (await status.textContent()).slice("Import failed: ".length);
    assert.ok(reason.length > 0);
    assert.equal(await bannerText(), `Image import failed: ${reason}`);
    assert.equal((await logOf(app.host, ["import_project_image"])).length, 2);
    await until("autosaved", async () => (await readJson(folder, kIndexPath)).mediaOrder.length === 1);
    const index = await readJson(folder, kIndexPath);
    assert.equal(index.assets[index.mediaOrder[0]].originalFilename, "first.png");
    await until("the scene autosaved", async () => (await sceneMedia(folder, "sc_001")).mediaIds.length === 1);
    assert.deepEqual((await sceneMedia(folder, "sc_001")).mediaIds, index.mediaOrder);
    // The failed status stays until the next import starts.
    await new Promise((resolve) => setTimeout(resolve, 300));
    assert.equal(await status.count(), 1);
  });

  it("goes back to idle without a word when the dialog is cancelled", async () => {
    const folder = await openTwoScenes("Cancelled");
    await importFromTab(null);
    await until("the dialog answered", async () => (await logOf(app.host, ["plugin:dialog|open"])).length === 1);
    await until("idle", async () => (await app.page.locator(".import-progress").count()) === 0);
    assert.equal(await banner().count(), 0);
    assert.deepEqual(await logOf(app.host, ["import_project_image"]), []);
    assert.deepEqual((await readJson(folder, kIndexPath)).mediaOrder, []);
    assert.equal(await app.page.getByText("No images attached to this scene.").count(), 1);
  });
});

describe("the images tab and the preview", () => {
  it("selects with the arrows, opens the preview with Enter, zooms in steps and stores the description", async () => {
    const folder = await openTwoScenes("Looking");
    await importFromTab([await imageFile("one.png", "image/png", 30), await imageFile("two.png", "image/png", 31, 400, 300)]);
    const index = await indexWith(folder, 2);
    const [one, two] = index.mediaOrder;
    const thumbs = app.page.locator(".media-thumbs button");
    await app.page.getByRole("button", { name: "Set as Primary" }).click();
    await app.page.getByRole("button", { name: "one.png, primary image" }).waitFor();
    assert.equal(await thumbs.nth(0).locator(".media-badge").textContent(), "Primary");
    await thumbs.nth(0).focus();
    await app.page.keyboard.press("ArrowRight");
    assert.deepEqual(await thumbs.evaluateAll((buttons) => buttons.map((b) => b.className)), ["", "selected"]);
    await app.page.getByRole("button", { name: "Move Left" }).click();
    await until("moved", async () => (await sceneMedia(folder, "sc_001")).mediaIds[0] === two);
    assert.deepEqual(await sceneMedia(folder, "sc_001"), { mediaIds: [two, one], primaryMediaId: one });

    await app.page.getByLabel("Title").fill("Second plate");
    const tags = app.page.locator(".media-metadata").getByLabel("Tags");
    await tags.fill("harbour, night,, sea ");
    await tags.blur();
    assert.equal(await tags.inputValue(), "harbour, night, sea");
    await until("described", async () => (await readJson(folder, kIndexPath)).assets[two].title === "Second plate");
    const described = (await readJson(folder, kIndexPath)).assets[two];
    assert.deepEqual(described.tags, ["harbour", "night", "sea"]);
    assert.notEqual(described.updatedAt, index.assets[two].updatedAt);

    await thumbs.nth(0).focus();
    await app.page.keyboard.press("Enter");
    const preview = app.page.getByRole("dialog", { name: "Image preview" });
    assert.equal(await preview.locator("h2").textContent(), "Second plate");
    assert.equal(await preview.locator(".media-preview-header > span").textContent(), "400 × 300");
    const zoom = preview.locator("output");
    for (const [button, shown] of [["+", "125%"], ["+", "150%"], ["Actual Size", "100%"], ["−", "75%"], ["−", "50%"], ["−", "25%"], ["−", "10%"], ["−", "10%"], ["Fit to Window", "100%"]]) {
      await preview.getByRole("button", { name: button, exact: true }).click();
      assert.equal(await zoom.textContent(), shown, `after ${button}`);
    }
    assert.equal(await preview.getByRole("button", { name: "Previous" }).isDisabled(), true);
    await preview.getByRole("button", { name: "+", exact: true }).click();
    await app.page.keyboard.press("ArrowRight");
    assert.equal(await preview.locator("h2").textContent(), "one.png");
    assert.equal(await zoom.textContent(), "100%");
    assert.equal(await preview.getByRole("button", { name: "Next" }).isDisabled(), true);
    await app.page.keyboard.press("ArrowRight");
    assert.equal(await preview.locator("h2").textContent(), "one.png");
    const frame = await preview.locator(".preview-frame").evaluate((element) => [element.style.width, element.style.height]);
    assert.deepEqual(frame, ["160px", "120px"]);
    assert.ok((await shownFile(preview.locator("img"))).endsWith(`/media/originals/media-${one}.png`));
    await app.page.keyboard.press("Escape");
    assert.equal(await preview.count(), 0);
  });
});

describe("the library", () => {
  it("attaches an image of another scene and shows its thumbnail", async () => {
    const folder = await openTwoScenes("Attaching");
    await importFromTab([await imageFile("tower.png", "image/png", 8)]);
    const index = await indexWith(folder, 1);
    const [tower] = index.mediaOrder;
    await chooseScene("Inn");
    await app.page.getByRole("button", { name: "Media", exact: true }).click();
    assert.equal(await card("tower.png").locator(".media-card-usages").textContent(), "Dock (attachment)");
    assert.equal(await card("tower.png").locator(".media-card-size").textContent(), "160 × 120");
    await card("tower.png").getByRole("button", { name: "Attach to current scene" }).click();
    await card("tower.png").getByRole("button", { name: "Remove from current scene" }).waitFor();
    assert.equal(await card("tower.png").locator(".media-card-usages").textContent(), "Dock (attachment), Inn (attachment)");
    await library().getByRole("button", { name: "Close" }).click();
    await imagesTab();
    const thumb = app.page.locator(".media-thumbs img");
    await thumb.evaluate((img) => img.decode());
    assert.ok((await shownFile(thumb)).endsWith(`/media/thumbnails/media-${tower}.webp`));
    assert.ok(await thumb.evaluate((img) => img.naturalWidth > 0));
    await until("the scene saved", async () => (await sceneMedia(folder, "sc_002")).mediaIds.length === 1);
    assert.deepEqual((await sceneMedia(folder, "sc_002")).mediaIds, [tower]);
  });

  it("attaches the ticked images in the order they were ticked, then clears the ticks", async () => {
    const folder = await openTwoScenes("Ticking");
    await importFromTab([await imageFile("a.png", "image/png", 50), await imageFile("b.png", "image/png", 51), await imageFile("c.png", "image/png", 52)]);
    const index = await indexWith(folder, 3);
    const [a, , c] = index.mediaOrder;
    await chooseScene("Inn");
    await app.page.getByRole("button", { name: "Media", exact: true }).click();
    const attach = library().getByRole("button", { name: /^Attach Selected/ });
    assert.equal(await attach.textContent(), "Attach Selected (0)");
    assert.equal(await attach.isDisabled(), true);
    await card("c.png").getByRole("checkbox", { name: "Select" }).check();
    await card("a.png").getByRole("checkbox", { name: "Select" }).check();
    assert.equal(await attach.textContent(), "Attach Selected (2)");
    await attach.click();
    assert.equal(await attach.textContent(), "Attach Selected (0)");
    assert.equal(await card("a.png").getByRole("checkbox").isChecked(), false);
    await until("the scene saved", async () => (await sceneMedia(folder, "sc_002")).mediaIds.length === 2);
    assert.deepEqual((await sceneMedia(folder, "sc_002")).mediaIds, [c, a]);
    await library().getByLabel("Search media").fill("B.P");
    assert.deepEqual(await library().locator(".media-card-title").allTextContents(), ["b.png"]);
  });

  it("falls back once from a removed thumbnail to the original, and tries nothing more when that fails too", async () => {
    const folder = await openTwoScenes("Fallback");
    await importFromTab([await imageFile("bell.png", "image/png", 9)]);
    const index = await indexWith(folder, 1);
    const record = index.assets[index.mediaOrder[0]];
    await rm(path.join(folder, record.thumbnailPath));
    // Every image element asks the host afresh: nothing comes out of a cache.
    const devtools = await app.page.context().newCDPSession(app.page);
    await devtools.send("Network.setCacheDisabled", { cacheDisabled: true });
    const requests = [];
    const count = (request) => {
      const url = decodeURIComponent(request.url());
      if (url.includes(record.id)) requests.push(url.split("?")[0].endsWith(".webp") ? "thumbnail" : "original");
    };
    app.page.on("request", count);
    try {
      await app.page.reload();
      await app.page.waitForSelector(".library");
      await reopen();
      await app.page.getByRole("button", { name: "Media", exact: true }).click();
      const image = card("bell.png").locator("img");
      await until("the original shown", async () => (await shownFile(image)).endsWith(`/${record.relativePath}`));
      await until("the original loaded", () => image.evaluate((img) => img.complete && img.naturalWidth > 0));
      assert.deepEqual(requests, ["thumbnail", "original"]);

      // Without the inspection's answer the card does not know the original is gone, and tries it.
      await library().getByRole("button", { name: "Close" }).click();
      await closeProject();
      await rm(path.join(folder, record.relativePath));
      await app.host.control("/test/fail", { command: "inspect_project_media", error: "unavailable", times: 10 });
      await app.page.reload();
      await app.page.waitForSelector(".library");
      requests.length = 0;
      await reopen();
      await app.page.getByRole("button", { name: "Media", exact: true }).click();
      await until("both tried", async () => requests.length >= 2);
      await new Promise((resolve) => setTimeout(resolve, 500));
      assert.deepEqual(requests, ["thumbnail", "original"]);
    } finally {
      app.page.off("request", count);
      await devtools.send("Network.setCacheDisabled", { cacheDisabled: false });
      await devtools.detach();
    }
  });

  it("shows a dozen images at 1366 × 768", async () => {
    const folder = await openTwoScenes("Twelve Plates");
    const names = ["Harbour at dawn", "Lighthouse", "Old map", "Tavern sign", "Storm", "Gull", "Rope", "Sail", "Anchor", "Bell", "Tower", "Quay"];
    const files = [];
    for (const [at, name] of names.entries()) {
      const type = ["image/png", "image/jpeg", "image/webp"][at % 3];
      const extension = { "image/png": "png", "image/jpeg": "jpg", "image/webp": "webp" }[type];
      files.push(await imageFile(`${name.toLowerCase().replaceAll(" ", "-")}.${extension}`, type, 20 + at, 240 + at * 40, 180 + (at % 4) * 30));
    }
    await importFromTab(files);
    await indexWith(folder, 12);
    await app.page.getByRole("button", { name: "Media", exact: true }).click();
    await until("every thumbnail drawn", () =>
      library().locator("img").evaluateAll((images) => images.length === 12 && images.every((img) => img.complete && img.naturalWidth > 0)),
    );
    assert.equal(await library().locator(".media-card").count(), 12);
    await app.page.screenshot({ path: path.join(app.screenshotDir, "media-library.png") });
  });
});

describe("replacing and deleting", () => {
  it("replaces a missing image from the images tab", async () => {
    const folder = await openTwoScenes("Replacing");
    await importFromTab([await imageFile("chart.png", "image/png", 10)]);
    const index = await indexWith(folder, 1);
    const record = index.assets[index.mediaOrder[0]];
    await closeProject();
    await rm(path.join(folder, record.relativePath));
    await reopen();
    await imagesTab();
    await app.page.locator(".primary-media .missing-image", { hasText: "Missing Image" }).waitFor();
    const replacement = await imageFile("chart-found.jpg", "image/jpeg", 11, 200, 100);
    await app.host.control("/test/dialogs", { answers: [replacement] });
    await app.page.getByRole("button", { name: "Locate Replacement" }).click();
    await app.page.getByRole("button", { name: "Regenerate Thumbnail" }).waitFor();
    await until("the index saved", async () => (await readJson(folder, kIndexPath)).assets[record.id].mimeType === "image/jpeg");
    const replaced = (await readJson(folder, kIndexPath)).assets[record.id];
    assert.deepEqual([replaced.relativePath, replaced.width, replaced.height, replaced.importedAt], [
      `media/originals/media-${record.id}.jpg`, 200, 100, record.importedAt,
    ]);
    assert.deepEqual(await readFile(path.join(folder, replaced.relativePath)), await readFile(replacement));
    assert.equal(await app.page.locator(".missing-image").count(), 0);
    const shown = app.page.locator(".primary-media img");
    await until("the new picture drawn", () => shown.evaluate((img) => img.complete && img.naturalWidth > 0));
    assert.equal((await shown.getAttribute("src")).split("?v=")[1], replaced.contentHash);
  });

  it("rebuilds a thumbnail that is gone", async () => {
    const folder = await openTwoScenes("Rebuilding");
    await importFromTab([await imageFile("pier.png", "image/png", 19)]);
    const index = await indexWith(folder, 1);
    const record = index.assets[index.mediaOrder[0]];
    const thumbnail = await readFile(path.join(folder, record.thumbnailPath));
    await rm(path.join(folder, record.thumbnailPath));
    await app.page.getByRole("button", { name: "Regenerate Thumbnail" }).click();
    await until("the thumbnail rebuilt", () => exists(folder, record.thumbnailPath));
    assert.deepEqual(await readFile(path.join(folder, record.thumbnailPath)), thumbnail);
    assert.equal(await banner().count(), 0);
  });

  it("deletes an image used by two scenes, a book placement and a chapter opening, its files last", async () => {
    const folder = await openTwoScenes("Deleting");
    await importFromTab([await imageFile("wreck.png", "image/png", 12), await imageFile("keep.png", "image/png", 13)]);
    const index = await indexWith(folder, 2);
    const [wreck, keep] = index.mediaOrder;
    const record = index.assets[wreck];
    await closeProject();
    const inn = await readJson(folder, scenePath("sc_002"));
    await writeFile(path.join(folder, scenePath("sc_002")), JSON.stringify({ ...inn, media: { mediaIds: [wreck], primaryMediaId: wreck } }, null, 2));
    const chapter = await readJson(folder, chapterPath("ch_001"));
    chapter.bookOptions.illustrationMediaId = wreck;
    await writeFile(path.join(folder, chapterPath("ch_001")), JSON.stringify(chapter, null, 2));
    const directive = (id, mediaIds) => ({
      schemaVersion: 2, id, scope: "page", chapterId: "ch_001", anchor: { type: "chapter-start" }, presetId: "text-illustration",
      mediaIds, content: {}, options: {}, createdAt: at, updatedAt: at,
    });
    await writeFile(path.join(folder, "layouts/layout-overrides.json"), JSON.stringify({
      schemaVersion: 2, directives: [directive("layout_1", [wreck]), directive("layout_2", [keep, wreck])], repairRecords: [],
    }, null, 2));
    await reopen();
    await app.host.control("/test/reset", {});
    await app.host.control("/test/dialogs", { answers: [true] });
    await app.page.getByRole("button", { name: "Media", exact: true }).click();
    assert.equal(
      await card("wreck.png").locator(".media-card-usages").textContent(),
      "Dock (attachment), Inn (primary), Book page placement (page-image), Book page placement (page-image), Chapter 1 Opening — Arrival (chapter-opening)",
    );
    await card("wreck.png").getByRole("button", { name: "Delete from Project" }).click();
    await until("the card gone", async () => (await card("wreck.png").count()) === 0);
    assert.deepEqual(await questions(), [
      "This image is used in:\n" +
        "• Scene: Dock — attachment\n" +
        "• Scene: Inn — primary\n" +
        "• Book layout: Book page placement — page-image\n" +
        "• Book layout: Book page placement — page-image\n" +
        "• Chapter opening: Chapter 1 Opening — Arrival — chapter-opening\n" +
        "\n" +
        "Delete from Project? This removes all scene references and both image files.",
    ]);
    await until("the index saved", async () => (await readJson(folder, kIndexPath)).mediaOrder.length === 1);
    const after = await readJson(folder, kIndexPath);
    assert.deepEqual([after.mediaOrder, Object.keys(after.assets)], [[keep], [keep]]);
    assert.deepEqual((await sceneMedia(folder, "sc_001")).mediaIds, [keep]);
    assert.deepEqual(await sceneMedia(folder, "sc_002"), { mediaIds: [] });
    assert.equal("illustrationMediaId" in (await readJson(folder, chapterPath("ch_001"))).bookOptions, false);
    const layouts = await readJson(folder, "layouts/layout-overrides.json");
    assert.deepEqual(layouts.directives.map((d) => [d.id, d.mediaIds]), [["layout_1", []], ["layout_2", [keep]]]);
    assert.equal(await exists(folder, record.relativePath), false);
    assert.equal(await exists(folder, record.thumbnailPath), false);
    // The references were on disk before the files went.
    const log = (await app.host.control("/test/log")).map((entry) => entry.command + " " + (entry.args.relativePath ?? ""));
    const removal = log.indexOf("delete_project_media ");
    for (const file of [scenePath("sc_001"), scenePath("sc_002"), chapterPath("ch_001"), "layouts/layout-overrides.json"]) {
      const written = log.indexOf(`write_project_file ${file}`);
      assert.ok(written >= 0 && written < removal, `${file} written before the files were removed`);
    }
  });

  it("keeps the image and its files when the cleared references cannot be saved", async () => {
    const folder = await openTwoScenes("Unsaved Deletion");
    await importFromTab([await imageFile("mast.png", "image/png", 14)]);
    const index = await indexWith(folder, 1);
    const record = index.assets[index.mediaOrder[0]];
    await app.host.control("/test/reset", {});
    await app.host.control("/test/fail", { command: "write_project_file", error: "Could not replace project file: disk full", times: 1 });
    await app.host.control("/test/dialogs", { answers: [true] });
    await app.page.getByRole("button", { name: "Media", exact: true }).click();
    await card("mast.png").getByRole("button", { name: "Delete from Project" }).click();
    await banner().filter({ hasText: "Save failed: Could not replace project file: disk full" }).waitFor();
    assert.deepEqual(await logOf(app.host, ["delete_project_media"]), []);
    assert.equal(await exists(folder, record.relativePath), true);
    assert.equal(await exists(folder, record.thumbnailPath), true);
    assert.deepEqual((await readJson(folder, kIndexPath)).mediaOrder, [record.id]);
    assert.equal(await card("mast.png").count(), 1);
  });
});

describe("deleting, when the files fail or are gone", () => {
  it("shows a failed removal's text alone and keeps the record, its references already cleared", async () => {
    const folder = await openTwoScenes("Stuck Files");
    await importFromTab([await imageFile("oar.png", "image/png", 17)]);
    const index = await indexWith(folder, 1);
    const [oar] = index.mediaOrder;
    await app.host.control("/test/reset", {});
    await app.host.control("/test/fail", { command: "delete_project_media", error: "Permission denied (os error 13)", times: 1 });
    await app.host.control("/test/dialogs", { answers: [true] });
    await app.page.getByRole("button", { name: "Media", exact: true }).click();
    await card("oar.png").getByRole("button", { name: "Delete from Project" }).click();
    await banner().waitFor();
    assert.equal(await bannerText(), "Permission denied (os error 13)");
    assert.equal(await card("oar.png").count(), 1);
    assert.deepEqual((await sceneMedia(folder, "sc_001")).mediaIds, []);
    assert.deepEqual((await readJson(folder, kIndexPath)).mediaOrder, [oar]);
    assert.equal(await exists(folder, index.assets[oar].relativePath), true);
  });

  it("removes the record of an image whose files are already gone", async () => {
    const folder = await openTwoScenes("Gone Files");
    await importFromTab([await imageFile("net.png", "image/png", 18)]);
    const index = await indexWith(folder, 1);
    const record = index.assets[index.mediaOrder[0]];
    await rm(path.join(folder, record.relativePath));
    await rm(path.join(folder, record.thumbnailPath));
    await app.host.control("/test/dialogs", { answers: [true] });
    await app.page.getByRole("button", { name: "Media", exact: true }).click();
    await card("net.png").getByRole("button", { name: "Delete from Project" }).click();
    await until("the card gone", async () => (await card("net.png").count()) === 0);
    await until("the index saved", async () => (await readJson(folder, kIndexPath)).mediaOrder.length === 0);
    assert.deepEqual((await readJson(folder, kIndexPath)).assets, {});
    assert.equal(await banner().count(), 0);
  });
});

describe("the media folders at opening", () => {
  it("sets a damaged index aside and says so", async () => {
    const folder = await openTwoScenes("Damaged Index");
    await importFromTab([await imageFile("buoy.png", "image/png", 15)]);
    const index = await indexWith(folder, 1);
    await closeProject();
    const [id] = index.mediaOrder;
    const damaged = JSON.stringify({ ...index, assets: { [id]: { ...index.assets[id], title: "Buoy", caption: null } } }, null, 2);
    await writeFile(path.join(folder, kIndexPath), damaged);
    await app.host.control("/test/reset", {});
    await reopen();
    await until("the notice shown", async () => (await questions()).length === 1);
    const aside = (await readdir(path.join(folder, "media"))).filter((name) => name.startsWith("media-index.damaged-"));
    assert.equal(aside.length, 1);
    assert.equal(await readFile(path.join(folder, "media", aside[0]), "utf8"), damaged);
    assert.deepEqual(await questions(), [
      `Project file 'media/media-index.json' was damaged and has been set aside as 'media/${aside[0]}'; its defaults are in use.`,
    ]);
    // The image's file is still there, now unindexed.
    await app.page.locator(".media-maintenance").getByText("1 unindexed project file found.").waitFor();
  });

  it("tells of one unindexed file, ignores it, and stays quiet after reopening", async () => {
    const folder = await openTwoScenes("Unindexed");
    await closeProject();
    await writeFile(path.join(folder, "media/originals/stray.png"), await paint("image/png", 20, 20, 16));
    await reopen();
    const notice = app.page.locator(".media-maintenance");
    await notice.getByText("1 unindexed project file found.").waitFor();
    assert.equal(await notice.locator(".media-maintenance-path").textContent(), "media/originals/stray.png");
    assert.equal(await notice.locator(".media-maintenance-path").getAttribute("title"), "media/originals/stray.png");
    assert.equal(await notice.locator("strong").textContent(), "Media maintenance");
    await notice.getByRole("button", { name: "Ignore these files" }).click();
    await until("the notice gone", async () => (await notice.count()) === 0);
    await until("the session saved", async () =>
      (await readJson(folder, ".vellumwick/session.json")).ignoredUnindexedMediaPaths?.includes("media/originals/stray.png"),
    );
    await closeProject();
    await reopen();
    await until("the inspection answered", async () => (await logOf(app.host, ["inspect_project_media"])).length >= 3);
    await new Promise((resolve) => setTimeout(resolve, 300));
    assert.equal(await notice.count(), 0);
  });
});
