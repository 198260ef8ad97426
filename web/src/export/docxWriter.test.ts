import JSZip from "jszip";
import { describe, expect, it } from "vitest";
import { renderDocx } from "./docxWriter";
import { buildExportDocument } from "./exportDocument";
import { defaultExportSettings, type ExportSettings } from "./exportSettings";
import { bookGraph, directive, list, mediaRecord, paragraph, sceneBreak, text, type BookSpec } from "./testing";

// A 1 × 1 PNG.
const kPng = Uint8Array.from(
  atob("iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mP8z8BQDwAEhQGAhKmMIQAAAABJRU5ErkJggg=="),
  (character) => character.charCodeAt(0),
);

const kBook: BookSpec = {
  title: "Tides",
  subtitle: "A Novel",
  author: "Ada",
  chapters: [
    {
      id: "ch_1",
      title: "One",
      scenes: [{ id: "sc_1", title: "Arrival", nodes: [paragraph(text("Bold", "bold"), " words"), sceneBreak, list(true, "a", "b", "c"), list(true, "x")] }],
    },
    { id: "ch_2", title: "Two", scenes: [{ id: "sc_2", title: "Night", nodes: [paragraph("Dark."), list(false, "dot")] }] },
    { id: "ch_3", title: "Three", scenes: [{ id: "sc_3", title: "Dawn", nodes: [paragraph("Light.")] }] },
  ],
  media: {
    img_a: mediaRecord("img_a", { width: 800, aspectRatio: 2, title: "Harbour", altText: "Boats" }),
    img_w: mediaRecord("img_w", { mimeType: "image/webp", relativePath: "media/originals/w.webp" }),
    img_r: mediaRecord("img_r", { relativePath: "media/originals/unreadable.png", originalFilename: "lost.png" }),
  },
  directives: [directive("lay_1", "sc_1", { mediaIds: ["img_a", "img_w", "img_r", "img_x"], content: { caption: "At dawn" } })],
};

async function render(change: (settings: ExportSettings) => void = () => {}) {
  const graph = bookGraph(kBook);
  const settings = defaultExportSettings();
  change(settings);
  const read = async (_root: string, relativePath: string) => {
    if (relativePath === "media/originals/img_a.png") return kPng;
    throw "Could not read project asset";
  };
  const bytes = await renderDocx(buildExportDocument(graph, settings), graph, settings, read);
  const zip = await JSZip.loadAsync(bytes);
  const xml = (name: string) => zip.file(name)!.async("string");
  return { bytes, zip, document: await xml("word/document.xml"), styles: await xml("word/styles.xml"), numbering: await xml("word/numbering.xml") };
}

const count = (haystack: string, needle: string) => haystack.split(needle).length - 1;

describe("the Word manuscript", () => {
  it("has the eleven styles with the body font and sizes", async () => {
    const { styles } = await render((s) => {
      s.docx.bodyFont = "Georgia";
      s.docx.bodySize = 11;
    });
    for (const id of ["BookTitle", "BookSubtitle", "BookAuthor", "ChapterTitle", "SceneTitle", "BodyText", "BlockQuote", "Caption", "SceneBreak", "LoreHeading", "LoreBody"]) {
      expect(styles).toContain(`w:styleId="${id}"`);
    }
    expect(styles).toMatch(/w:styleId="BodyText".*?<w:spacing w:after="0" w:line="480"\/><w:ind w:firstLine="720"\/>.*?<w:sz w:val="22"\/>/s);
    // The larger of 18 and twice the body size less 4.
    expect(styles).toMatch(/w:styleId="Caption".*?<w:sz w:val="18"\/>/s);
    expect(styles).toMatch(/<w:docDefaults>.*?w:ascii="Georgia".*?<w:sz w:val="22"\/>.*?<w:spacing w:after="0" w:line="480"\/>/s);
  });

  it("indents and spaces body text by the preset", async () => {
    const { styles } = await render((s) => {
      s.docx.preset = "reader-copy";
      s.docx.lineSpacing = 1.35;
    });
    expect(styles).toMatch(/w:styleId="BodyText".*?<w:spacing w:after="120" w:line="324"\/><w:ind w:firstLine="360"\/>/s);
  });

  it("sets the page, margins, header and footer", async () => {
    const letter = await render();
    expect(letter.document).toContain('<w:pgSz w:w="12240" w:h="15840"');
    expect(letter.document).toMatch(/<w:pgMar w:top="1440" w:right="1440" w:bottom="1440" w:left="1440" w:header="708" w:footer="708"/);
    const header = await letter.zip.file(/word\/header\d*\.xml/)[0]!.async("string");
    expect(header).toContain("Ada / Tides");
    const footer = await letter.zip.file(/word\/footer\d*\.xml/)[0]!.async("string");
    expect(footer).toContain("PAGE");
    const a4 = await render((s) => {
      s.docx.pageSize = "a4";
      s.docx.marginsInches = 0.5;
      s.docx.runningHeader = false;
      s.docx.pageNumbers = false;
    });
    expect(a4.document).toContain('<w:pgSz w:w="11906" w:h="16838"');
    expect(a4.document).toContain('w:top="720"');
    expect(a4.zip.file(/word\/(header|footer)\d*\.xml/)).toEqual([]);
  });

  it("starts each later chapter on one new page, never two", async () => {
    const { document } = await render();
    // The title page's break, and the start-on-new-page property of chapters two and three.
    expect(count(document, '<w:br w:type="page"/>')).toBe(1);
    expect(count(document, "<w:pageBreakBefore/>")).toBe(2);
  });

  it("numbers each ordered list from 1 and bullets the others", async () => {
    const { document, numbering } = await render();
    expect(numbering).toMatch(/<w:lvl w:ilvl="0".*?<w:numFmt w:val="decimal"\/>.*?<w:lvlText w:val="%1."\/>.*?<w:ind w:left="720" w:hanging="360"\/>/s);
    const numIds = [...document.matchAll(/<w:numId w:val="(\d+)"\/>/g)].map((match) => match[1]);
    expect(numIds).toHaveLength(5);
    expect(new Set(numIds.slice(0, 3)).size).toBe(1);
    expect(numIds[3]).not.toBe(numIds[0]);
  });

  it("embeds PNG images with alternative text, leaves WebP out and notes missing ones", async () => {
    const { document, zip } = await render();
    expect(zip.file(/word\/media\//)).toHaveLength(1);
    expect(document).toMatch(/<wp:extent cx="\d+" cy="\d+"\/>/);
    expect(document).toContain('descr="Boats"');
    expect(document).toContain('title="Harbour"');
    expect(count(document, "At dawn")).toBe(1);
    expect(document).toContain("[Missing image file: lost.png]");
    expect(document).toContain("[Missing image: img_x]");
    expect(document).not.toContain("img_w");
  });
});
