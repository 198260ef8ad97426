// The story world in Chromium through the test host: records created, edited, linked
// and deleted, each checked on the files it leaves on disk. Screenshots of the world
// view go to build/test-results/screenshots/.
import assert from "node:assert/strict";
import { randomUUID } from "node:crypto";
import { access, readdir, readFile, writeFile } from "node:fs/promises";
import path from "node:path";
import { describe, it } from "node:test";

import { useBrowserFixture } from "./fixture.mjs";
import { logOf } from "./harness.mjs";
import { beginBook as beginBookIn, leaveStudy, readJson, until } from "./pageSteps.mjs";

const app = useBrowserFixture({
  prompts: true,
  fresh: true,
  screenshots: true,
  stored: { "vellumwick-writing-preferences": JSON.stringify({ openingRitual: false }) },
});

const kIndexPath = "world/world-index.json";
const kUuid = "[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}";
const scenePath = (id) => `manuscript/scenes/scene-${id}.json`;
const chapterPath = (id) => `manuscript/chapters/chapter-${id}.json`;
const recordPath = (type, id) => `world/${{ character: "characters", location: "locations", lore: "lore", magic: "magic" }[type]}/${type}-${id}.json`;
const exists = (root, relative) => access(path.join(root, relative)).then(() => true, () => false);
const saveStatus = () => app.page.locator(".save-status").getAttribute("data-status");
const stamp = "2025-03-01T09:30:00.000Z";

const beginBook = async (title = "World Book") =>
  beginBookIn(app.page, app.host, app.promptAnswers, { folder: await app.folders.make("vw-e2e-world-"), title, shown: ".navigator-content" });

async function screenshot(name) {
  const file = path.join(app.screenshotDir, `${name}.png`);
  await app.page.screenshot({ path: file });
  console.log(`screenshot: ${file}`);
}

/** A world record as its file holds it. */
function record(type, id, name, extra = {}) {
  return {
    schemaVersion: 1,
    id,
    type,
    name,
    content: { type: "doc", content: [{ type: "paragraph" }] },
    tags: [],
    media: { mediaIds: [] },
    links: { sceneIds: [], entities: [] },
    fields: {},
    customFields: [],
    createdAt: stamp,
    updatedAt: stamp,
    ...extra,
  };
}

function summaryOf(entity) {
  const optional = Object.fromEntries(["subtitle", "summary", "category"].filter((key) => key in entity).map((key) => [key, entity[key]]));
  return {
    id: entity.id,
    type: entity.type,
    name: entity.name,
    ...optional,
    tags: entity.tags,
    mediaIds: entity.media.mediaIds,
    sceneIds: entity.links.sceneIds,
    entityLinks: entity.links.entities,
    createdAt: entity.createdAt,
    updatedAt: entity.updatedAt,
  };
}

const write = (folder, relative, value) => writeFile(path.join(folder, relative), JSON.stringify(value, null, 2));

/**
 * A book closed, given `records` (their files and the index) and, when asked, a second
 * scene; `sceneLists` gives each scene's world lists. Then opened again from the library.
 */
async function openWithWorld({ records, secondScene = false, sceneLists = {}, session = {}, layouts }) {
  const folder = await beginBook();
  await app.page.getByRole("button", { name: "Close", exact: true }).click();
  await app.page.waitForSelector(".library");
  const scene = await readJson(folder, scenePath("sc_001"));
  const world = (id) => ({ characterIds: [], locationIds: [], loreIds: [], magicIds: [], ...sceneLists[id] });
  await write(folder, scenePath("sc_001"), { ...scene, world: world("sc_001") });
  if (secondScene) {
    await write(folder, scenePath("sc_002"), { ...scene, id: "sc_002", title: "Second Scene", world: world("sc_002") });
    const chapter = await readJson(folder, chapterPath("ch_001"));
    await write(folder, chapterPath("ch_001"), { ...chapter, sceneOrder: ["sc_001", "sc_002"] });
  }
  const index = { schemaVersion: 1, entityOrder: { character: [], location: [], lore: [], magic: [] }, summaries: {} };
  for (const entity of records) {
    await write(folder, recordPath(entity.type, entity.id), entity);
    index.entityOrder[entity.type].push(entity.id);
    index.summaries[entity.id] = summaryOf(entity);
  }
  await write(folder, kIndexPath, index);
  if (layouts !== undefined) await write(folder, "layouts/layout-overrides.json", layouts);
  const sessionFile = await readJson(folder, ".vellumwick/session.json");
  await write(folder, ".vellumwick/session.json", { ...sessionFile, ...session });
  await app.page.locator(".library-book-face").first().click();
  await leaveStudy(app.page);
  await app.page.waitForSelector(".workspace-section");
  return folder;
}

/** The record files of a type, by id. */
async function recordFiles(folder, type) {
  const dir = path.join(folder, path.dirname(recordPath(type, "x")));
  const names = await readdir(dir).catch(() => []);
  return names.filter((name) => name.endsWith(".json"));
}

async function waitForFile(folder, relative, check = () => true) {
  let value;
  await until(`${relative} as expected`, async () => {
    const text = await readFile(path.join(folder, relative), "utf8").catch(() => null);
    if (text === null) return false;
    value = JSON.parse(text);
    return check(value);
  });
  return value;
}

const folioTab = (name) => app.page.locator(".folio-tabs button", { hasText: name });
const nameEntry = () => app.page.locator(".world-record-editor label", { hasText: "Name" }).locator("input").first();
const questions = async () => (await logOf(app.host, ["plugin:dialog|message"])).map((entry) => entry.args.message);

/** Opens a record from the browser's list and waits for its editor. */
async function openFromList(name) {
  await app.page.locator(".world-record-open", { hasText: name }).click();
  await until(`${name} shown`, async () => (await nameEntry().inputValue().catch(() => "")) === name);
}

describe("the world index", () => {
  it("is written with a new project, empty", async () => {
    const folder = await beginBook();
    assert.deepEqual(await readJson(folder, kIndexPath), {
      schemaVersion: 1,
      entityOrder: { character: [], location: [], lore: [], magic: [] },
      summaries: {},
    });
  });

  it("naming an id without a summary is set aside with its notice, the record file left in place", async () => {
    const mara = record("character", `char_${randomUUID()}`, "Mara");
    const folder = await beginBook();
    await app.page.getByRole("button", { name: "Close", exact: true }).click();
    await app.page.waitForSelector(".library");
    await write(folder, recordPath("character", mara.id), mara);
    const damaged = JSON.stringify({ schemaVersion: 1, entityOrder: { character: [mara.id], location: [], lore: [], magic: [] }, summaries: {} });
    await writeFile(path.join(folder, kIndexPath), damaged);
    await app.host.control("/test/reset", {});
    await app.page.locator(".library-book-face").first().click();
    await leaveStudy(app.page);
    await app.page.waitForSelector(".navigator-content");
    const aside = (await readdir(path.join(folder, "world"))).filter((name) => name.startsWith("world-index.damaged-"));
    assert.equal(aside.length, 1);
    assert.equal(await readFile(path.join(folder, "world", aside[0]), "utf8"), damaged);
    await until("the notice", async () => (await questions()).length > 0);
    assert.deepEqual(await questions(), [
      `Project file 'world/world-index.json' was damaged and has been set aside as 'world/${aside[0]}'; its defaults are in use.`,
    ]);
    assert.ok(await exists(folder, recordPath("character", mara.id)));
  });
});

describe("creating", () => {
  it("Ctrl+Shift+C writes the record file after the autosave and appends its summary to the index", async () => {
    const folder = await beginBook();
    const earlier = record("character", `char_${randomUUID()}`, "Earlier");
    await app.page.getByRole("button", { name: "Close", exact: true }).click();
    await app.page.waitForSelector(".library");
    await write(folder, recordPath("character", earlier.id), earlier);
    await write(folder, kIndexPath, {
      schemaVersion: 1,
      entityOrder: { character: [earlier.id], location: [], lore: [], magic: [] },
      summaries: { [earlier.id]: summaryOf(earlier) },
    });
    await app.page.locator(".library-book-face").first().click();
    await leaveStudy(app.page);
    await app.page.waitForSelector(".navigator-content");

    await app.page.click(".draft-editor");
    await app.page.keyboard.press("Control+Shift+C");
    await app.page.waitForSelector(".world-workspace");
    const [file] = await (async () => {
      await until("the record file", async () => (await recordFiles(folder, "character")).length === 2);
      return (await recordFiles(folder, "character")).filter((name) => !name.includes(earlier.id));
    })();
    assert.match(file, new RegExp(`^character-char_${kUuid}\\.json$`));
    const id = file.slice("character-".length, -".json".length);
    const written = await readJson(folder, recordPath("character", id));
    assert.equal(written.name, "New character");
    const index = await waitForFile(folder, kIndexPath, (value) => value.entityOrder.character.length === 2);
    assert.deepEqual(index.entityOrder.character, [earlier.id, id]);
    assert.equal(index.summaries[id].name, "New character");
    assert.equal(await app.page.locator(".world-type-buttons button.active").textContent(), "character");
  });

  it("Ctrl+Shift+L in the draft view makes a new location, selected in the world view of locations", async () => {
    await beginBook();
    await app.page.click(".draft-editor");
    await app.page.keyboard.press("Control+Shift+L");
    await app.page.waitForSelector(".world-workspace");
    assert.equal(await nameEntry().inputValue(), "New location");
    assert.equal(await app.page.locator(".world-type-buttons button.active").textContent(), "location");
    assert.equal(await app.page.locator(".world-navigation-type").textContent(), "location");
    assert.deepEqual(await app.page.locator(".world-record-open strong").allTextContents(), ["New location"]);
  });
});

describe("editing", () => {
  it("a rename made while the write is delayed ends with the later name on disk", async () => {
    const folder = await beginBook();
    await app.page.click(".draft-editor");
    await app.page.keyboard.press("Control+Shift+M");
    await until("the record file", async () => (await recordFiles(folder, "magic")).length === 1);
    const [file] = await recordFiles(folder, "magic");
    const relative = `world/magic/${file}`;
    await app.host.control("/test/delay", { command: "write_project_file", ms: 1500 });
    await nameEntry().fill("First");
    await until("the write under way", async () => (await app.page.locator(".world-record-editor").count()) === 1 &&
      (await logOf(app.host, ["write_project_file"])).some((entry) => entry.args.relativePath === relative && entry.args.contents.includes('"First"')));
    app.promptAnswers.push("Second");
    await app.page.locator(".world-navigation").click();
    await app.page.keyboard.press("F2");
    await waitForFile(folder, relative, (value) => value.name === "Second");
    await app.host.control("/test/delay", { command: "write_project_file", ms: 0 });
    await waitForFile(folder, kIndexPath, (value) => Object.values(value.summaries)[0]?.name === "Second");
    assert.equal((await readJson(folder, relative)).name, "Second");
  });

  it("stores tags with pieces that differ in case merged, and Delete in the Name entry deletes nothing", async () => {
    const folder = await beginBook();
    await app.page.click(".draft-editor");
    await app.page.keyboard.press("Control+Shift+O");
    await until("the record file", async () => (await recordFiles(folder, "lore")).length === 1);
    const relative = `world/lore/${(await recordFiles(folder, "lore"))[0]}`;
    const tags = app.page.locator(".world-record-editor label", { hasText: "Tags" }).locator("input");
    await tags.fill("a, B, b, , A");
    await waitForFile(folder, relative, (value) => value.tags.length === 2);
    assert.deepEqual((await readJson(folder, relative)).tags, ["A", "b"]);

    await nameEntry().click();
    await app.page.keyboard.press("End");
    await app.page.keyboard.press("Delete");
    await new Promise((resolve) => setTimeout(resolve, 300));
    assert.deepEqual(await questions(), []);
    assert.ok(await exists(folder, relative));
    assert.equal(await nameEntry().inputValue(), "New lore");
  });

  it("adds no custom field for the type Number, and stores abc in a number field as null", async () => {
    const folder = await beginBook();
    await app.page.click(".draft-editor");
    await app.page.keyboard.press("Control+Shift+C");
    await until("the record file", async () => (await recordFiles(folder, "character")).length === 1);
    const relative = `world/characters/${(await recordFiles(folder, "character"))[0]}`;
    app.promptAnswers.push("Ships", "Number");
    await app.page.getByRole("button", { name: "Add Custom Field" }).click();
    await new Promise((resolve) => setTimeout(resolve, 200));
    assert.equal(await app.page.locator(".world-custom-field").count(), 0);
    app.promptAnswers.push("Ships", "number");
    await app.page.getByRole("button", { name: "Add Custom Field" }).click();
    const entry = app.page.locator(".world-custom-field input");
    await entry.fill("abc");
    const written = await waitForFile(folder, relative, (value) => value.customFields.length === 1 && Object.keys(value.fields).length === 1);
    const [field] = written.customFields;
    assert.deepEqual([field.label, field.type], ["Ships", "number"]);
    assert.match(field.id, new RegExp(`^field_${kUuid}$`));
    assert.deepEqual(written.fields, { [field.id]: null });
    await app.page.locator(".world-navigation").click();
    assert.equal(await entry.inputValue(), "");
  });
});

describe("links", () => {
  it("a cancelled Relationship still links, without the key", async () => {
    const harbour = record("location", `loc_${randomUUID()}`, "Harbour");
    const mara = record("character", `char_${randomUUID()}`, "Mara");
    const folder = await openWithWorld({ records: [mara, harbour] });
    await folioTab("world").click();
    await app.page.locator(".scene-world-section", { hasText: "characters" }).getByRole("combobox", { name: "Link existing" }).selectOption(mara.id);
    await app.page.locator(".scene-world-card button", { hasText: "Mara" }).click();
    await app.page.waitForSelector(".world-workspace");
    app.promptAnswers.push(null);
    await app.page.getByRole("combobox", { name: "Link record" }).selectOption(harbour.id);
    const written = await waitForFile(folder, recordPath("character", mara.id), (value) => value.links.entities.length === 1);
    assert.deepEqual(written.links.entities, [{ targetEntityId: harbour.id }]);
  });

  it("linking a record not opened from the scene folio leaves its file byte-identical", async () => {
    const mara = record("character", `char_${randomUUID()}`, "Mara");
    const folder = await openWithWorld({ records: [mara] });
    const before = await readFile(path.join(folder, recordPath("character", mara.id)));
    await folioTab("world").click();
    await app.page.getByRole("combobox", { name: "Link existing" }).first().selectOption(mara.id);
    await app.page.keyboard.press("Control+s");
    const scene = await waitForFile(folder, scenePath("sc_001"), (value) => value.world.characterIds.length === 1);
    assert.deepEqual(scene.world.characterIds, [mara.id]);
    await until("saved", async () => (await saveStatus()) === "saved");
    assert.deepEqual(await readFile(path.join(folder, recordPath("character", mara.id))), before);
  });
});

describe("saving before the project closes", () => {
  it("shows a failed world save in the banner, keeps the project open on Close, and Retry writes it", async () => {
    const folder = await beginBook();
    await app.page.click(".draft-editor");
    await app.host.control("/test/fail", { command: "write_project_file", error: "Could not replace project file: disk full", times: 1 });
    await app.page.keyboard.press("Control+Shift+C");
    const banner = app.page.locator(".global-error");
    await banner.filter({ hasText: "World save failed: Could not replace project file: disk full" }).waitFor();
    assert.deepEqual(await recordFiles(folder, "character"), []);
    await app.host.control("/test/fail", { command: "write_project_file", error: "Could not replace project file: disk full", times: 1 });
    await app.page.getByRole("button", { name: "Close", exact: true }).click();
    await banner.filter({ hasText: "World save failed: Could not replace project file: disk full" }).waitFor();
    assert.equal(await app.page.locator(".library").count(), 0);
    await banner.getByRole("button", { name: "Retry" }).click();
    await until("the record file", async () => (await recordFiles(folder, "character")).length === 1);
    await banner.waitFor({ state: "detached" });
  });

  it("writes a loaded record that is not selected when a scene was linked to it", async () => {
    const alba = record("character", `char_${randomUUID()}`, "Alba");
    const bryn = record("character", `char_${randomUUID()}`, "Bryn");
    const folder = await openWithWorld({ records: [alba, bryn], session: { workspaceMode: "world", selectedEntityId: alba.id } });
    await app.page.waitForSelector(".world-record-editor");
    await openFromList("Bryn");
    await app.page.keyboard.press("Control+1");
    await folioTab("world").click();
    await app.page.getByRole("combobox", { name: "Link existing" }).first().selectOption(alba.id);
    await app.page.getByRole("button", { name: "Close", exact: true }).click();
    await app.page.waitForSelector(".library");
    assert.deepEqual((await readJson(folder, recordPath("character", alba.id))).links.sceneIds, ["sc_001"]);
    assert.deepEqual((await readJson(folder, scenePath("sc_001"))).world.characterIds, [alba.id]);
    assert.deepEqual((await readJson(folder, kIndexPath)).summaries[alba.id].sceneIds, ["sc_001"]);
  });
});

describe("deleting", () => {
  it("asks with the counts, then removes every link, the summary and the file", async () => {
    const maraId = `char_${randomUUID()}`;
    const mara = record("character", maraId, "Mara", { links: { sceneIds: ["sc_001", "sc_002"], entities: [] } });
    const harbour = record("location", `loc_${randomUUID()}`, "Harbour", {
      links: { sceneIds: [], entities: [{ targetEntityId: maraId, relationship: "Home of" }] },
    });
    const folder = await openWithWorld({
      records: [mara, harbour],
      secondScene: true,
      sceneLists: { sc_001: { characterIds: [maraId] }, sc_002: { characterIds: [maraId] } },
    });
    await folioTab("world").click();
    await app.page.locator(".scene-world-card button", { hasText: "Mara" }).click();
    await app.page.waitForSelector(".world-workspace");
    await app.host.control("/test/dialogs", { answers: [true] });
    await app.page.getByRole("button", { name: "Delete Mara" }).click();
    await until("the record file removed", async () => !(await exists(folder, recordPath("character", maraId))));
    assert.deepEqual(await questions(), [
      "Mara is referenced by 2 scene(s), 1 record(s), and 0 book layout(s).\n\nDelete and remove all links?",
    ]);
    const index = await waitForFile(folder, kIndexPath, (value) => !(maraId in value.summaries));
    assert.deepEqual(index.entityOrder.character, []);
    assert.equal(JSON.stringify(index).includes(maraId), false);
    for (const id of ["sc_001", "sc_002"]) {
      await waitForFile(folder, scenePath(id), (value) => value.world.characterIds.length === 0);
    }
    const harbourFile = await readJson(folder, recordPath("location", harbour.id));
    assert.deepEqual(harbourFile.links.entities, []);
    assert.equal(await app.page.locator(".world-record-open", { hasText: "Mara" }).count(), 0);
  });
});

describe("a deletion that cannot remove the file", () => {
  it("says why in the banner and keeps the record listed", async () => {
    const mara = record("character", `char_${randomUUID()}`, "Mara");
    const folder = await openWithWorld({ records: [mara], session: { workspaceMode: "world", selectedEntityId: mara.id } });
    await app.page.waitForSelector(".world-record-editor");
    await app.host.control("/test/fail", { command: "delete_project_file", error: "Could not remove project file: Permission denied (os error 13)", times: 1 });
    await app.host.control("/test/dialogs", { answers: [true] });
    await app.page.getByRole("button", { name: "Delete Mara" }).click();
    await app.page.locator(".global-error", { hasText: "World delete failed: Could not remove project file: Permission denied (os error 13)" }).waitFor();
    assert.ok(await exists(folder, recordPath("character", mara.id)));
    assert.equal(await app.page.locator(".world-record-open", { hasText: "Mara" }).count(), 1);
    assert.equal(await nameEntry().inputValue(), "Mara");
  });
});

describe("deleting a record a lore spread shows", () => {
  it("lists the spread in the question and clears the directive's lore record; the session's record reopens", async () => {
    const bell = record("lore", `lore_${randomUUID()}`, "The Drowned Bell");
    const directive = {
      schemaVersion: 2,
      id: `layout_${randomUUID()}`,
      scope: "spread",
      chapterId: "ch_001",
      anchor: { type: "chapter-start" },
      presetId: "lore-spread",
      mediaIds: [],
      content: { title: "The Drowning", loreEntityId: bell.id },
      options: {},
      createdAt: stamp,
      updatedAt: stamp,
    };
    const folder = await openWithWorld({
      records: [bell],
      session: { workspaceMode: "world", selectedEntityId: bell.id },
      layouts: { schemaVersion: 2, directives: [directive], repairRecords: [] },
    });
    await app.page.waitForSelector(".world-record-editor");
    assert.equal(await nameEntry().inputValue(), "The Drowned Bell");
    await app.host.control("/test/dialogs", { answers: [true] });
    await app.page.getByRole("button", { name: "Delete The Drowned Bell" }).click();
    await until("the record file removed", async () => !(await exists(folder, recordPath("lore", bell.id))));
    assert.deepEqual(await questions(), [
      "The Drowned Bell is referenced by 0 scene(s), 0 record(s), and 1 book layout(s).\n\n• lore-spread: The Drowning\n\nDelete and remove all links?",
    ]);
    const layouts = await waitForFile(folder, "layouts/layout-overrides.json", (value) => !("loreEntityId" in value.directives[0].content));
    assert.deepEqual(layouts.directives[0].content, { title: "The Drowning" });
    assert.equal(await app.page.locator(".world-empty h2").textContent(), "Build your world");
  });
});

/** A small PNG painted by the page's canvas, in a folder of its own. */
async function pngFile(name) {
  const url = await app.page.evaluate(() => {
    const canvas = document.createElement("canvas");
    canvas.width = 120;
    canvas.height = 90;
    const g = canvas.getContext("2d");
    g.fillStyle = "#4a6a8a";
    g.fillRect(0, 0, 120, 90);
    g.fillStyle = "#f5ead8";
    g.fillRect(20, 20, 40, 30);
    return canvas.toDataURL("image/png");
  });
  const file = path.join(await app.folders.make("vw-e2e-world-image-"), name);
  await writeFile(file, Buffer.from(url.slice(url.indexOf(",") + 1), "base64"));
  return file;
}

describe("a record's images", () => {
  it("imports one from the record's library, makes it primary, and loses it with the image's deletion", async () => {
    const mara = record("character", `char_${randomUUID()}`, "Mara");
    const folder = await openWithWorld({ records: [mara], session: { workspaceMode: "world", selectedEntityId: mara.id } });
    await app.page.waitForSelector(".world-record-editor");
    const file = await pngFile("portrait.png");
    await app.host.control("/test/dialogs", { answers: [[file]] });
    await app.page.getByRole("button", { name: "Attach Existing Image" }).click();
    const library = app.page.getByRole("dialog", { name: "Project media library" });
    await library.getByRole("button", { name: "Import Image" }).click();
    await library.waitFor({ state: "detached" });
    const attached = await waitForFile(folder, recordPath("character", mara.id), (value) => value.media.mediaIds.length === 1);
    const [imageId] = attached.media.mediaIds;
    await app.page.locator(".entity-folio-images").getByRole("button", { name: "Primary" }).click();
    await waitForFile(folder, recordPath("character", mara.id), (value) => value.media.primaryMediaId === imageId);
    await waitForFile(folder, kIndexPath, (value) => value.summaries[mara.id].primaryMediaId === imageId);

    await app.page.getByRole("button", { name: "Attach Existing Image" }).click();
    assert.match(await library.locator(".media-card-usages").textContent(), /Mara \(entity-primary\)/);
    await app.host.control("/test/dialogs", { answers: [true] });
    await library.getByRole("button", { name: "Delete from Project" }).click();
    await until("the card gone", async () => (await library.locator(".media-card").count()) === 0);
    assert.equal((await questions()).at(-1).split("\n")[1], "• World record: Mara — entity-primary");
    const cleared = await waitForFile(folder, recordPath("character", mara.id), (value) => value.media.mediaIds.length === 0);
    assert.deepEqual(cleared.media, { mediaIds: [] });
    const index = await waitForFile(folder, kIndexPath, (value) => value.summaries[mara.id].mediaIds.length === 0);
    assert.equal("primaryMediaId" in index.summaries[mara.id], false);
  });
});

describe("screenshots", () => {
  for (const [width, height] of [[1366, 768], [1920, 1080]]) {
    it(`of the world view with records, the editor and the folio at ${width}x${height}`, async () => {
      const maraId = `char_${randomUUID()}`;
      const harbour = record("location", `loc_${randomUUID()}`, "Brine Harbour", { category: "Coast", summary: "A port of salt and rope." });
      const lore = record("lore", `lore_${randomUUID()}`, "The Drowned Bell", { category: "Legend" });
      const mara = record("character", maraId, "Mara Vell", {
        subtitle: "Harbour pilot",
        category: "Crew",
        tags: ["sailor", "pilot"],
        links: { sceneIds: ["sc_001"], entities: [{ targetEntityId: harbour.id, relationship: "Lives in" }] },
        fields: { age: "31", occupation: "Pilot", firstAppearance: "Chapter One" },
      });
      await app.page.setViewportSize({ width, height });
      await openWithWorld({ records: [mara, harbour, lore], sceneLists: { sc_001: { characterIds: [maraId] } } });
      await folioTab("world").click();
      await app.page.locator(".scene-world-card button", { hasText: "Mara Vell" }).click();
      await app.page.waitForSelector(".world-record-editor");
      await screenshot(`world-workspace-${width}x${height}`);
    });
  }
});
