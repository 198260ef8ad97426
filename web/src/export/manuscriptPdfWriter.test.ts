import { execFileSync } from "node:child_process";
import { mkdtempSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import path from "node:path";
import { afterAll, describe, expect, it } from "vitest";
import { buildExportDocument } from "./exportDocument";
import { defaultExportSettings, type ExportSettings } from "./exportSettings";
import { renderManuscriptPdf } from "./manuscriptPdfWriter";
import { bookGraph, directive, hardBreak, list, mediaRecord, paragraph, sceneBreak, text, type BookSpec } from "./testing";

const folder = mkdtempSync(path.join(tmpdir(), "vw-pdf-"));
afterAll(() => rmSync(folder, { recursive: true, force: true }));
let files = 0;

async function render(spec: BookSpec, change: (settings: ExportSettings) => void = () => {}) {
  const graph = bookGraph(spec);
  const settings = defaultExportSettings();
  change(settings);
  const read = async () => {
    throw "Could not read project asset";
  };
  const result = await renderManuscriptPdf(buildExportDocument(graph, settings), graph, settings, read);
  const file = path.join(folder, `book-${++files}.pdf`);
  writeFileSync(file, result.bytes);
  const tool = (name: string, ...args: string[]) => execFileSync(name, [...args, file, ...(name === "pdftotext" ? ["-"] : [])], { encoding: "utf8" });
  // pdftotext ends every page with a form feed.
  const pages = tool("pdftotext", "-layout").split("\f").slice(0, -1);
  return { ...result, pages, info: tool("pdfinfo"), fonts: tool("pdffonts") };
}

const words = (n: number) => Array.from({ length: n }, (_, index) => `word${index}`).join(" ");

const kBook: BookSpec = {
  title: "Tides",
  author: "Ada",
  chapters: [
    { id: "ch_1", title: "Harbour", scenes: [{ id: "sc_1", title: "Arrival", nodes: [paragraph(words(900))] }] },
    { id: "ch_2", title: "Storm", scenes: [{ id: "sc_2", title: "Night", nodes: [paragraph("Wind.")] }] },
  ],
};

const firstLine = (page: string) => page.split("\n").find((line) => line.trim() !== "")!.trim();

describe("the clean manuscript PDF", () => {
  it("heads pages with the title alone before the chapters and with the chapter after", async () => {
    const pdf = await render(kBook, (s) => void (s.content.includeTableOfContents = true));
    expect(pdf.info).toMatch(/Pages:\s+7\n/);
    expect(pdf.info).toMatch(/Page size:\s+612 x 792 pts \(letter\)/);
    expect(pdf.pageCount).toBe(7);
    expect(pdf.pages.map(firstLine)).toEqual([
      "Tides",
      "Tides",
      "Tides - Harbour",
      "Tides - Harbour",
      "Tides - Harbour",
      "Tides - Harbour",
      "Tides - Storm",
    ]);
    expect(pdf.pages[1]).toContain("1. Harbour");
    expect(pdf.pages[1]).toContain("2. Storm");
    expect(pdf.pages.map((page) => page.trim().split(/\s+/).at(-1))).toEqual(["1", "2", "3", "4", "5", "6", "7"]);
  });

  it("uses the four standard fonts of the chosen family", async () => {
    const spec: BookSpec = {
      title: "Tides",
      chapters: [{ id: "ch_1", title: "One", scenes: [{ id: "sc_1", nodes: [paragraph(text("b", "bold"), text("i", "italic"), text("bi", "bold", "italic"))] }] }],
    };
    const times = await render(spec);
    for (const font of ["Times-Roman", "Times-Bold", "Times-Italic", "Times-BoldItalic"]) expect(times.fonts).toContain(font);
    const courier = await render(spec, (s) => {
      s.manuscriptPdf.bodyFont = "Courier";
      s.manuscriptPdf.pageSize = "a4";
    });
    for (const font of ["Courier ", "Courier-Bold ", "Courier-Oblique", "Courier-BoldOblique"]) expect(courier.fonts).toContain(font);
    expect(courier.info).toMatch(/Page size:\s+595\.28 x 841\.89 pts \(A4\)/);
  });

  it("breaks the line at a hard break and draws a tab as space", async () => {
    const spec: BookSpec = {
      title: "Tides",
      chapters: [{ id: "ch_1", title: "One", scenes: [{ id: "sc_1", nodes: [paragraph("First line", hardBreak, "second\tline"), list(false, "item\none")] }] }],
    };
    const pdf = await render(spec, (s) => void (s.content.includeTitlePage = false));
    const lines = pdf.pages[0]!.split("\n").map((line) => line.trim());
    expect(lines).toContain("First line");
    expect(lines.some((line) => /^second\s+line$/.test(line))).toBe(true);
    expect(lines).toContain("• item");
    expect(lines).toContain("one");
  });

  it("names a character the standard fonts cannot show", async () => {
    const spec: BookSpec = { title: "Tides", chapters: [{ id: "ch_1", title: "One", scenes: [{ id: "sc_1", nodes: [paragraph("Łódź 東")] }] }] };
    await expect(render(spec)).rejects.toThrow('The clean PDF\'s standard fonts cannot show the character "Ł" (U+0141)');
  });

  it("continues a list item taller than a page on the next page", async () => {
    const spec: BookSpec = { title: "Tides", chapters: [{ id: "ch_1", title: "One", scenes: [{ id: "sc_1", nodes: [list(true, words(900))] }] }] };
    const pdf = await render(spec, (s) => void (s.content.includeTitlePage = false));
    expect(pdf.pageCount).toBeGreaterThan(2);
    const text = pdf.pages.join(" ");
    for (const word of ["word0", "word450", "word899"]) expect(text).toContain(word);
  });

  it("heads a page with the chapter that begins on it, also when the page began before it", async () => {
    const spec: BookSpec = {
      title: "Tides",
      chapters: [
        { id: "ch_1", title: "Harbour", scenes: [{ id: "sc_1", nodes: [paragraph(words(400))] }] },
        { id: "ch_2", title: "Storm", scenes: [{ id: "sc_2", nodes: [paragraph("Wind.")] }] },
      ],
    };
    const pdf = await render(spec, (s) => {
      s.content.includeTitlePage = false;
      s.manuscriptPdf.chapterPageBreaks = false;
    });
    expect(pdf.pages.map(firstLine)).toEqual(["Tides - Harbour", "Tides - Storm"]);
  });

  it("does not add an empty page for a chapter at the top of a fresh page", async () => {
    const spec: BookSpec = { title: "Tides", chapters: [{ id: "ch_1", title: "One", scenes: [{ id: "sc_1", nodes: [sceneBreak, { type: "pageBreak" }] }] }, { id: "ch_2", title: "Two", scenes: [{ id: "sc_2" }] }] };
    const pdf = await render(spec, (s) => void (s.content.includeTitlePage = false));
    expect(pdf.pages.map((page) => page.includes("Two"))).toEqual([false, true]);
    expect(pdf.pages[0]).toMatch(/\*\s+\*\s+\*/);
  });

  it("notes images it cannot read or embed, and missing ones", async () => {
    const spec: BookSpec = {
      title: "Tides",
      chapters: [{ id: "ch_1", title: "One", scenes: [{ id: "sc_1" }] }],
      media: { img_w: mediaRecord("img_w", { mimeType: "image/webp", originalFilename: "gull.webp" }) },
      directives: [directive("lay_1", "sc_1", { mediaIds: ["img_w", "img_x"] })],
    };
    const pdf = await render(spec, (s) => void (s.manuscriptPdf.runningHeaders = false));
    expect(pdf.pages.join("")).toContain("[Missing image file: gull.webp]");
    expect(pdf.pages.join("")).toContain("[Missing image: img_x]");
  });
});
