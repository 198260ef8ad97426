// Exports from the export screen in Chromium through the test host, with the written
// files read back by real readers: a Markdown parser, LibreOffice, a docx reader,
// unzip and poppler's pdfinfo, pdftotext and pdffonts. Screenshots go to
// build/test-results/screenshots/.
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { mkdir, readdir, readFile, writeFile } from "node:fs/promises";
import path from "node:path";
import { describe, it } from "node:test";

import MarkdownIt from "markdown-it";
import mammoth from "mammoth";

import { useBrowserFixture } from "./fixture.mjs";
import { beginBook as beginBookIn, leaveStudy, readJson, until } from "./pageSteps.mjs";

const app = useBrowserFixture({ prompts: true, screenshots: true, fresh: true });

// A 1 × 1 PNG.
const kPng = Buffer.from("iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mP8z8BQDwAEhQGAhKmMIQAAAABJRU5ErkJggg==", "base64");
const kAt = "2026-01-02T03:04:05.000Z";

const text = (value, ...marks) => (marks.length === 0 ? { type: "text", text: value } : { type: "text", text: value, marks: marks.map((type) => ({ type })) });
const paragraph = (...content) => ({ type: "paragraph", content: content.map((piece) => (typeof piece === "string" ? text(piece) : piece)) });

async function passGreeting() {
  await app.page.getByRole("button", { name: "Continue writing" }).click();
  await app.page.getByRole("dialog", { name: "Project opening" }).waitFor({ state: "detached" });
  await leaveStudy(app.page);
}

/**
 * A book of `chapters` (each {title, paragraphs: nodes}) made through the library and
 * then written on disk, with an optional image placed in the first scene; opened
 * again and shown in the export mode.
 */
async function openBook(title, chapters, { image = false } = {}) {
  const folder = await beginBookIn(app.page, app.host, app.promptAnswers, { folder: await app.folders.make("vw-e2e-export-"), title, author: "Ada Quill" });
  await passGreeting();
  await app.page.getByRole("button", { name: "Close", exact: true }).click();
  await app.page.waitForSelector(".library");
  const chapterTemplate = await readJson(folder, "manuscript/chapters/chapter-ch_001.json");
  const sceneTemplate = await readJson(folder, "manuscript/scenes/scene-sc_001.json");
  const manifest = await readJson(folder, "project.json");
  manifest.manuscript.chapterOrder = chapters.map((_, index) => `ch_${index + 1}`);
  for (const [index, chapter] of chapters.entries()) {
    const n = index + 1;
    const chapterRecord = { ...chapterTemplate, id: `ch_${n}`, title: chapter.title, sceneOrder: [`sc_${n}`] };
    const scene = { ...sceneTemplate, id: `sc_${n}`, chapterId: `ch_${n}`, title: `Scene ${n}`, content: { type: "doc", content: chapter.nodes } };
    await writeFile(path.join(folder, `manuscript/chapters/chapter-ch_${n}.json`), JSON.stringify(chapterRecord, null, 2));
    await writeFile(path.join(folder, `manuscript/scenes/scene-sc_${n}.json`), JSON.stringify(scene, null, 2));
  }
  await writeFile(path.join(folder, "project.json"), JSON.stringify(manifest, null, 2));
  const session = await readJson(folder, ".vellumwick/session.json");
  session.activeSceneId = "sc_1";
  session.activeChapterId = "ch_1";
  await writeFile(path.join(folder, ".vellumwick/session.json"), JSON.stringify(session, null, 2));
  if (image) {
    await mkdir(path.join(folder, "media/originals"), { recursive: true });
    await writeFile(path.join(folder, "media/originals/harbour.png"), kPng);
    const asset = {
      schemaVersion: 1, id: "img_harbour", kind: "image", filename: "harbour.png", originalFilename: "Harbour at dawn.png",
      relativePath: "media/originals/harbour.png", mimeType: "image/png", byteSize: kPng.length, width: 1, height: 1, aspectRatio: 1,
      contentHash: "0123456789abcdef0123456789abcdef", title: "Harbour", altText: "Boats at rest", caption: "The harbour at dawn",
      tags: [], importedAt: kAt, updatedAt: kAt,
    };
    await writeFile(path.join(folder, "media/media-index.json"), JSON.stringify({ schemaVersion: 1, mediaOrder: ["img_harbour"], assets: { img_harbour: asset } }, null, 2));
    const directive = {
      schemaVersion: 2, id: "layout_1", scope: "page", sceneId: "sc_1", anchor: { type: "scene-start" }, presetId: "full-page-illustration",
      mediaIds: ["img_harbour"], content: {}, options: {}, createdAt: kAt, updatedAt: kAt,
    };
    await mkdir(path.join(folder, "layouts"), { recursive: true });
    await writeFile(path.join(folder, "layouts/layout-overrides.json"), JSON.stringify({ schemaVersion: 2, directives: [directive], repairRecords: [] }, null, 2));
  }
  await app.host.control("/test/dialogs", { answers: [folder] });
  await app.page.getByRole("button", { name: "Open another book" }).click();
  await passGreeting();
  await app.page.locator(".app-header-project", { hasText: title }).waitFor();
  await app.page.getByRole("button", { name: "Export", exact: true }).click();
  await app.page.locator(".export-workspace").waitFor();
  return folder;
}

const kChapters = ["The Harbour", "Night Watch", "The Storm, Part II", "Calm", "Home"].map((title, index) => ({
  title,
  nodes: [
    paragraph(text("Bold", "bold"), " and ", text("slanted", "italic"), ` words of chapter ${index + 1}.`),
    { type: "orderedList", content: ["one", "two", "three"].map((item) => ({ type: "listItem", content: [paragraph(item)] })) },
  ],
}));

async function chooseFormat(label) {
  await app.page.locator(".export-format", { hasText: label }).click();
}

/** Chooses `folder` through the folder dialog and presses the Export button. */
async function exportTo(folder, label) {
  await app.host.control("/test/dialogs", { answers: [folder] });
  await app.page.getByRole("button", { name: "Choose…" }).click();
  await until("the folder is shown", async () => (await app.page.locator(".export-folder input").inputValue()) === folder);
  await app.page.getByRole("button", { name: `Export ${label}` }).click();
}

async function waitComplete() {
  await app.page.locator(".export-complete").waitFor({ timeout: 60_000 });
}

async function screenshot(name) {
  const file = path.join(app.screenshotDir, `${name}.png`);
  await app.page.screenshot({ path: file, fullPage: true });
  console.log(`screenshot: ${file}`);
}

const tool = (name, ...args) => execFileSync(name, args, { encoding: "utf8", timeout: 120_000 });

describe("exports from the screen", () => {
  it("asks for a folder before exporting", async () => {
    await openBook("Folderless", kChapters.slice(0, 1));
    await app.page.getByRole("button", { name: "Export Markdown" }).click();
    await app.page.getByRole("alert").filter({ hasText: "Choose a folder for the exported file first." }).waitFor();
    await chooseFormat("Open Book PDF");
    await app.page.getByText("Open Book pagination is not ready").waitFor();
    assert.equal(await app.page.getByRole("button", { name: "Export Open Book PDF" }).isDisabled(), true);
    await screenshot("export-open-book-pdf");
    await chooseFormat("Project backup");
    assert.equal(await app.page.locator(".export-workspace input[type=text]").first().inputValue(), "Folderless - Project Backup.vellumwick.zip");
    await screenshot("export-project-backup");
  });

  it("writes one Markdown file that parses back, with the image copied beside it", async () => {
    await openBook("Tides: A Story?", kChapters, { image: true });
    assert.equal(await app.page.locator(".export-workspace input[type=text]").first().inputValue(), "Tides A Story.md");
    await screenshot("export-markdown");
    const out = await app.folders.make("vw-e2e-out-");
    await exportTo(out, "Markdown");
    await waitComplete();
    const markdown = await readFile(path.join(out, "Tides A Story.md"), "utf8");
    const tokens = new MarkdownIt().parse(markdown, {});
    const headings = tokens.filter((token, index) => tokens[index - 1]?.type === "heading_open").map((token) => token.content);
    assert.deepEqual(headings.slice(0, 3), ["Tides: A Story?", "The Harbour", "Scene 1"]);
    assert.equal(tokens.filter((token) => token.type === "ordered_list_open").length, 5);
    const html = new MarkdownIt().render(markdown);
    assert.match(html, /<strong>Bold<\/strong> and <em>slanted<\/em>/);
    assert.match(html, /<img src="media\/harbour.png" alt="Boats at rest">/);
    assert.deepEqual(await readFile(path.join(out, "media/harbour.png")), kPng);
    assert.equal(await app.page.locator(".export-complete code").textContent(), path.join(out, "Tides A Story.md"));

    // Open folder and Copy diagnostics, through the host.
    await app.host.control("/test/reset", {});
    await app.page.getByRole("button", { name: "Open folder" }).click();
    await app.page.getByRole("button", { name: "Open exported file" }).click();
    await until("the opener was asked", async () => (await app.host.control("/test/opened")).length === 2);
    assert.deepEqual(await app.host.control("/test/opened"), [
      { kind: "path", value: out },
      { kind: "path", value: path.join(out, "Tides A Story.md") },
    ]);
    await app.browser.context.grantPermissions(["clipboard-read", "clipboard-write"], { origin: app.host.url.replace(/\/$/, "") });
    await app.page.getByRole("button", { name: "Copy diagnostics" }).click();
    const copied = JSON.parse(await app.page.evaluate(() => navigator.clipboard.readText()));
    assert.equal(copied.renderer, "Markdown semantic renderer");
    assert.equal(copied.outputPath, path.join(out, "Tides A Story.md"));
    assert.equal(copied.imageCount, 1);
    await app.page.locator(".export-recent li").first().waitFor();
  });

  it("keeps the two chapter files written before a cancelled Markdown export", async () => {
    await openBook("Cancelled", kChapters);
    await app.page.getByLabel("File arrangement").selectOption("chapter-files");
    const out = await app.folders.make("vw-e2e-out-");
    await app.host.control("/test/delay", { command: "write_export_binary", ms: 700 });
    await exportTo(out, "Markdown");
    // The first file is on disk while the second write waits in the host: a Cancel now
    // lets that write finish and stops the run before the third.
    await until("the first file is written", async () => (await readdir(out)).filter((name) => name.endsWith(".md")).length >= 1, 20);
    await app.page.getByRole("button", { name: "Cancel" }).click();
    await app.page.getByRole("alert").filter({ hasText: "Export cancelled. No completed export was reported." }).waitFor({ timeout: 20_000 });
    await app.host.control("/test/delay", { command: "write_export_binary", ms: 0 });
    assert.deepEqual((await readdir(out)).filter((name) => !name.startsWith(".")).sort(), ["01-The-Harbour.md", "02-Night-Watch.md"]);
  });

  it("writes a Word file that LibreOffice and a docx reader open, with one page per chapter", async () => {
    await openBook("Word Book", kChapters);
    await chooseFormat("Word manuscript");
    await screenshot("export-docx");
    const out = await app.folders.make("vw-e2e-out-");
    await exportTo(out, "Word manuscript");
    await waitComplete();
    const file = path.join(out, "Word Book - Manuscript.docx");
    const styles = tool("unzip", "-p", file, "word/styles.xml");
    for (const id of ["BookTitle", "ChapterTitle", "SceneTitle", "BodyText", "Caption", "LoreBody"]) assert.ok(styles.includes(`w:styleId="${id}"`), id);
    const documentXml = tool("unzip", "-p", file, "word/document.xml");
    assert.match(documentXml, /<w:pgSz w:w="12240" w:h="15840"/);
    assert.match(documentXml, /<w:pgMar w:top="1440" w:right="1440" w:bottom="1440" w:left="1440" w:header="708" w:footer="708"/);
    const { value: plain } = await mammoth.extractRawText({ path: file });
    for (const chapter of kChapters) assert.ok(plain.includes(chapter.title), chapter.title);
    const profile = await app.folders.make("vw-e2e-lo-");
    tool("soffice", `-env:UserInstallation=file://${profile}`, "--headless", "--convert-to", "pdf", "--outdir", out, file);
    tool("soffice", `-env:UserInstallation=file://${profile}`, "--headless", "--convert-to", "txt:Text", "--outdir", out, file);
    const pdf = path.join(out, "Word Book - Manuscript.pdf");
    // The title page and one page per chapter: no empty page between them.
    assert.match(tool("pdfinfo", pdf), /Pages:\s+6\n/);
    const pages = tool("pdftotext", pdf, "-").split("\f");
    for (const [index, chapter] of kChapters.entries()) assert.ok(pages[index + 1].includes(chapter.title), `page ${index + 2}`);
    assert.ok((await readFile(path.join(out, "Word Book - Manuscript.txt"), "utf8")).includes("Bold and slanted words of chapter 1."));
  });

  it("writes a clean PDF with running headers per page and a line break from Shift+Enter", async () => {
    await openBook("Clean Book", kChapters.slice(0, 3));
    await app.page.getByRole("button", { name: "Desk", exact: true }).click();
    await app.page.click(".draft-editor");
    await app.page.keyboard.press("Control+End");
    await app.page.keyboard.press("Enter");
    await app.page.keyboard.type("First line");
    await app.page.keyboard.press("Shift+Enter");
    await app.page.keyboard.type("second line");
    await app.page.getByRole("button", { name: "Export", exact: true }).click();
    await chooseFormat("Clean PDF");
    await screenshot("export-clean-pdf");
    const out = await app.folders.make("vw-e2e-out-");
    await exportTo(out, "Clean PDF");
    await waitComplete();
    const pdf = path.join(out, "Clean Book - Manuscript.pdf");
    assert.match(tool("pdfinfo", pdf), /Pages:\s+4\n/);
    const fonts = tool("pdffonts", pdf);
    for (const font of ["Times-Roman", "Times-Bold", "Times-Italic"]) assert.ok(fonts.includes(font), font);
    const pages = tool("pdftotext", "-layout", pdf, "-").split("\f");
    const head = (page) => page.split("\n").find((line) => line.trim() !== "").trim();
    assert.deepEqual(pages.slice(0, 4).map(head), ["Clean Book", "Clean Book - The Harbour", "Clean Book - Night Watch", "Clean Book - The Storm, Part II"]);
    const lines = pages[1].split("\n").map((line) => line.trim());
    assert.ok(lines.includes("First line") && lines.includes("second line"), pages[1]);
    const picture = path.join(app.screenshotDir, "export-clean-pdf-page");
    tool("pdftoppm", "-png", "-r", "60", "-f", "2", "-l", "2", "-singlefile", pdf, picture);
    console.log(`screenshot: ${picture}.png`);
  });

  it("shows a moving progress bar while a 150,000-word manuscript goes to Word", async () => {
    const words = "the lantern swung over wet stones while gulls cried above the harbour and nobody answered".split(" ");
    const long = Array.from({ length: 40 }, (_, c) => ({
      title: `Chapter ${c + 1}`,
      nodes: Array.from({ length: 30 }, (_, p) => paragraph(Array.from({ length: 125 }, (_, w) => words[(c + p + w) % words.length]).join(" "))),
    }));
    await openBook("Long Book", long);
    await app.page.locator(".export-figures strong").first().filter({ hasText: "150,000" }).waitFor();
    await chooseFormat("Word manuscript");
    const out = await app.folders.make("vw-e2e-out-");
    await app.page.evaluate(() => {
      window.__seenProgress = [];
      const watch = () => {
        const bar = document.querySelector(".export-progress progress");
        if (bar !== null) window.__seenProgress.push(Number(bar.getAttribute("value")));
        if (document.querySelector(".export-complete, .export-error") === null) requestAnimationFrame(watch);
      };
      requestAnimationFrame(watch);
    });
    await exportTo(out, "Word manuscript");
    await waitComplete();
    const seen = [...new Set(await app.page.evaluate(() => window.__seenProgress))];
    assert.ok(seen.filter((value) => value > 55 && value < 92).length >= 5, `progress seen: ${seen.join(", ")}`);
    await screenshot("export-docx-complete");
  });
});
