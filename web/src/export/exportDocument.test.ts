import { describe, expect, it } from "vitest";
import { buildExportDocument, sceneToExportBlocks } from "./exportDocument";
import { defaultExportSettings, type ExportSettings } from "./exportSettings";
import { validateExport } from "./validateExport";
import { bookGraph, directive, hardBreak, heading, list, mediaRecord, paragraph, sceneBreak, text, type BookSpec } from "./testing";

const settingsWith = (change: (settings: ExportSettings) => void) => {
  const settings = defaultExportSettings();
  change(settings);
  return settings;
};

describe("scene blocks", () => {
  it("turns each exported node into a block and skips the rest, keeping positions in the ids", () => {
    const blocks = sceneToExportBlocks({
      id: "sc_1",
      content: {
        type: "doc",
        content: [
          paragraph(text("Bold", "bold"), " and ", text("both", "bold", "italic"), hardBreak, text("under", "underline")),
          { type: "codeBlock", content: [text("skipped")] },
          heading(undefined, "No level"),
          heading(4, "Four"),
          sceneBreak,
          { type: "pageBreak" },
          { type: "blockquote", content: [paragraph("Quoted")] },
          list(true, "one", "two"),
          { type: "image", attrs: { src: "x" } },
        ],
      },
    });
    expect(blocks.map((block) => block.id)).toEqual([0, 2, 3, 4, 5, 6, 7].map((index) => `sc_1:block:${index}`));
    expect(blocks[0]).toEqual({
      type: "paragraph",
      id: "sc_1:block:0",
      text: "Bold and both\nunder",
      runs: [
        { text: "Bold", styles: ["bold"] },
        { text: " and ", styles: [] },
        { text: "both", styles: ["bold", "italic"] },
        { text: "\n", styles: [] },
        { text: "under", styles: [] },
      ],
    });
    expect(blocks[1]).toMatchObject({ type: "heading", level: 2 });
    expect(blocks[2]).toMatchObject({ type: "heading", level: 4 });
    expect(blocks.slice(3, 5).map((block) => block.type)).toEqual(["scene-break", "page-break"]);
    expect(blocks[5]).toMatchObject({ type: "blockquote", text: "Quoted" });
    expect(blocks[6]).toEqual({
      type: "list",
      id: "sc_1:block:7",
      ordered: true,
      items: [
        { runs: [{ text: "one", styles: [] }], text: "one" },
        { runs: [{ text: "two", styles: [] }], text: "two" },
      ],
    });
  });
});

const kBook: BookSpec = {
  title: "Tides",
  subtitle: "A Novel",
  author: "Ada",
  chapters: [
    { id: "ch_1", title: "One", scenes: [{ id: "sc_1", nodes: [paragraph("one two three")] }, { id: "sc_gone", title: "missing" }] },
    { id: "ch_2", title: "Two", scenes: [{ id: "sc_2", nodes: [paragraph("four five")] }] },
  ],
  loose: [{ id: "sc_loose", nodes: [paragraph("six")] }, { id: "sc_lost", title: "missing" }],
  missingChapterIds: ["ch_gone"],
};

describe("the export document", () => {
  it.each<[string, (settings: ExportSettings) => void, string[], string[], string[]]>([
    [
      "full manuscript",
      () => {},
      ["ch_1", "ch_2"],
      [],
      ["Selected chapter ch_gone is missing", "Scene sc_gone referenced by One is missing"],
    ],
    [
      "full manuscript with loose scenes",
      (s) => void (s.content.includeLooseScenes = true),
      ["ch_1", "ch_2"],
      ["sc_loose"],
      ["Selected chapter ch_gone is missing", "Scene sc_gone referenced by One is missing", "Loose scene sc_lost is missing"],
    ],
    ["one chapter", (s) => void (s.scope = { type: "chapter", chapterIds: ["ch_2"] }), ["ch_2"], [], []],
    [
      "selected chapters keep manuscript order",
      (s) => void (s.scope = { type: "selected-chapters", chapterIds: ["ch_2", "ch_gone", "ch_1"] }),
      ["ch_1", "ch_2"],
      [],
      ["Selected chapter ch_gone is missing", "Scene sc_gone referenced by One is missing"],
    ],
    [
      "selected chapters never include loose scenes",
      (s) => {
        s.scope = { type: "selected-chapters", chapterIds: ["ch_2"] };
        s.content.includeLooseScenes = true;
      },
      ["ch_2"],
      [],
      [],
    ],
    ["a scene", (s) => void (s.scope = { type: "scene", sceneId: "sc_2" }), [], ["sc_2"], ["Selected chapter ch_gone is missing"]],
    [
      "a deleted scene",
      (s) => void (s.scope = { type: "scene", sceneId: "sc_gone" }),
      [],
      [],
      ["Selected chapter ch_gone is missing", "The selected scene no longer exists"],
    ],
  ])("%s", (_name, change, chapters, loose, messages) => {
    const document = buildExportDocument(bookGraph(kBook), settingsWith(change));
    expect(document.chapters.map((chapter) => chapter.id)).toEqual(chapters);
    expect(document.looseScenes.map((scene) => scene.id)).toEqual(loose);
    expect(document.warnings.map((warning) => warning.message)).toEqual(messages);
    // The whole project's words, whatever the scope.
    expect(document.wordCount).toBe(6);
  });

  it("marks a deleted chosen scene as an error and the rest as warnings", () => {
    const deleted = buildExportDocument(bookGraph(kBook), settingsWith((s) => void (s.scope = { type: "scene", sceneId: "x" })));
    expect(deleted.warnings.slice(1)).toEqual([{ severity: "error", code: "missing-scene", message: "The selected scene no longer exists" }]);
    const full = buildExportDocument(bookGraph(kBook), defaultExportSettings());
    expect(full.warnings.map((warning) => [warning.severity, warning.code])).toEqual([
      ["warning", "missing-chapter"],
      ["warning", "missing-scene"],
    ]);
  });

  it.each([
    [true, true, { title: "Tides", subtitle: "A Novel", author: "Ada", language: "English" }],
    [false, false, { title: "Tides", language: "English" }],
  ])("subtitle %s, author %s", (includeSubtitle, includeAuthor, metadata) => {
    const settings = settingsWith((s) => {
      s.content.includeSubtitle = includeSubtitle;
      s.content.includeAuthor = includeAuthor;
    });
    expect(buildExportDocument(bookGraph(kBook), settings).metadata).toEqual(metadata);
  });

  const kIllustrated: BookSpec = {
    chapters: [{ id: "ch_1", title: "One", scenes: [{ id: "sc_1" }] }],
    media: { img_a: mediaRecord("img_a", { title: "Harbour", caption: "Own caption", altText: "Boats" }) },
    directives: [
      directive("lay_1", "sc_1", { mediaIds: ["img_a", "img_gone"], content: { caption: "Directive caption" } }),
      directive("lay_2", "sc_1", {
        scope: "spread",
        presetId: "map-spread",
        mediaIds: ["img_a"],
        content: { mapLabels: [{ id: "l1", text: "Eastport", x: 0.1, y: 0.1, style: "place" }, { id: "l2", text: "Reef", x: 0.5, y: 0.5, style: "note" }] },
      }),
      directive("lay_3", "sc_1", { scope: "spread", presetId: "lore-spread", content: { loreEntityId: "lore_1" } }),
      directive("lay_4", "sc_1", { scope: "spread", presetId: "lore-spread", content: { magicEntityId: "gone", displayMode: "custom", customText: { text: "Own words" } } }),
      directive("lay_5", "sc_other", { mediaIds: ["img_a"] }),
    ],
    summaries: { lore_1: { id: "lore_1", type: "lore", name: "The Tide Law", summary: "Water keeps its debts.", tags: [], mediaIds: [], sceneIds: [] } },
  };

  it("adds the scene's layouts after its text: images, map labels, lore", () => {
    const document = buildExportDocument(bookGraph(kIllustrated), defaultExportSettings());
    expect(document.chapters[0]!.scenes[0]!.blocks.slice(1)).toEqual([
      { type: "image", id: "lay_1:img_a", mediaId: "img_a", title: "Harbour", caption: "Directive caption", altText: "Boats" },
      { type: "image", id: "lay_1:img_gone", mediaId: "img_gone", title: undefined, caption: "Directive caption", altText: undefined },
      { type: "image", id: "lay_2:img_a", mediaId: "img_a", title: "Harbour", caption: "Own caption", altText: "Boats" },
      { type: "paragraph", id: "lay_2:labels", text: "Map labels: Eastport, Reef", runs: [{ text: "Map labels: Eastport, Reef", styles: [] }] },
      { type: "lore", id: "lay_3", title: "The Tide Law", summary: "Water keeps its debts." },
      { type: "lore", id: "lay_4", title: "Missing Lore", summary: "Own words" },
    ]);
    expect(document.imageIds).toEqual(["img_a", "img_gone"]);
    expect(document.warnings.map((warning) => warning.message)).toEqual(["Media img_gone is missing from the project index"]);
  });

  it("leaves every layout out without images, and captions out without captions", () => {
    const without = buildExportDocument(bookGraph(kIllustrated), settingsWith((s) => void (s.content.includeImages = false)));
    expect(without.chapters[0]!.scenes[0]!.blocks).toHaveLength(1);
    expect(without.imageIds).toEqual([]);
    const noCaptions = buildExportDocument(bookGraph(kIllustrated), settingsWith((s) => void (s.content.includeCaptions = false)));
    expect(noCaptions.chapters[0]!.scenes[0]!.blocks[1]).toMatchObject({ caption: undefined });
  });

  it("lists the world records in an appendix when asked", () => {
    const document = buildExportDocument(bookGraph(kIllustrated), settingsWith((s) => void (s.content.includeWorldbuildingAppendix = true)));
    expect(document.appendix).toEqual([{ type: "lore", title: "The Tide Law", summary: "Water keeps its debts." }]);
  });
});

describe("the checks before an export", () => {
  const image = (width: number) => ({
    chapters: [{ id: "ch_1", title: "One", scenes: [{ id: "sc_1" }] }],
    media: { img_a: mediaRecord("img_a", { title: "Harbour", width }) },
    directives: [directive("lay_1", "sc_1", { mediaIds: ["img_a"] })],
  });
  const check = (spec: BookSpec, change: (settings: ExportSettings) => void, format: Parameters<typeof validateExport>[3], pages: unknown[] = []) => {
    const graph = bookGraph(spec);
    const settings = settingsWith(change);
    return validateExport(graph, buildExportDocument(graph, settings), settings, format, pages);
  };
  const plain: BookSpec = { chapters: [{ id: "ch_1", title: "One", scenes: [{ id: "sc_1" }] }] };

  it.each<[string, BookSpec, (s: ExportSettings) => void, Parameters<typeof validateExport>[3], unknown[], [string, string, string][]]>([
    ["a plain book", plain, () => {}, "markdown", [], []],
    [
      "settings that fail",
      plain,
      (s) => {
        s.scope = { type: "selected-chapters", chapterIds: [] };
        s.docx.bodySize = 99;
      },
      "docx",
      [],
      [["error", "invalid-settings", "Choose at least one chapter; Too big: expected number to be <=24"]],
    ],
    [
      "an Open Book without pages",
      plain,
      () => {},
      "open-book-pdf",
      [],
      [
        ["error", "missing-page-model", "Open Book pagination is not ready"],
        ["information", "rgb-output", "Open Book PDF uses RGB colour. Professional CMYK profiles are not available in Stage 5."],
      ],
    ],
    [
      "an Open Book in Palatino",
      { ...plain, bookSettings: { typography: { bodyFont: "Palatino" } } },
      () => {},
      "open-book-pdf",
      [{}],
      [
        ["warning", "font-fallback", "Palatino cannot be embedded by the current PDF renderer; a bundled Times fallback will be used"],
        ["information", "rgb-output", "Open Book PDF uses RGB colour. Professional CMYK profiles are not available in Stage 5."],
      ],
    ],
    [
      "an Open Book in Garamond Premier",
      { ...plain, bookSettings: { typography: { bodyFont: "Garamond Premier" } } },
      () => {},
      "open-book-pdf",
      [{}],
      [["information", "rgb-output", "Open Book PDF uses RGB colour. Professional CMYK profiles are not available in Stage 5."]],
    ],
    [
      "1,200 px in a clean PDF at standard quality (184.6 PPI)",
      image(1200),
      () => {},
      "manuscript-pdf",
      [],
      [["information", "layout-degradation", "Visual page and spread layouts will be represented as editable text, images, and captions where possible."]],
    ],
    [
      "1,200 px in a clean PDF at high quality",
      image(1200),
      (s) => void (s.openBookPdf.imageQuality = "high"),
      "manuscript-pdf",
      [],
      [
        ["information", "layout-degradation", "Visual page and spread layouts will be represented as editable text, images, and captions where possible."],
        ["warning", "low-resolution", "Harbour is approximately 185 PPI at the selected size"],
      ],
    ],
    [
      "700 px at draft quality passes (107.7 PPI)",
      image(700),
      (s) => void (s.openBookPdf.imageQuality = "draft"),
      "docx",
      [],
      [["information", "layout-degradation", "Visual page and spread layouts will be represented as editable text, images, and captions where possible."]],
    ],
  ])("%s", (_name, spec, change, format, pages, expected) => {
    expect(check(spec, change, format, pages).map((warning) => [warning.severity, warning.code, warning.message])).toEqual(expected);
  });

  it("measures an image on a spread against twice the Open Book page", () => {
    // 1,600 px: 221.5 PPI on one 520-point page, 110.8 on the 1,040-point spread.
    const spec: BookSpec = {
      chapters: [{ id: "ch_1", title: "One", scenes: [{ id: "sc_1" }] }],
      media: { img_a: mediaRecord("img_a", { title: undefined, width: 1600 }) },
      directives: [directive("lay_1", "sc_1", { mediaIds: ["img_a"] })],
    };
    expect(check(spec, () => {}, "open-book-pdf", [{}]).filter((warning) => warning.code === "low-resolution")).toEqual([]);
    spec.directives = [directive("lay_1", "sc_1", { scope: "spread", presetId: "full-spread-illustration", mediaIds: ["img_a"] })];
    expect(check(spec, () => {}, "open-book-pdf", [{}]).filter((warning) => warning.code === "low-resolution")).toEqual([
      { severity: "warning", code: "low-resolution", message: "img_a-original.png is approximately 111 PPI at the selected size", context: "img_a" },
    ]);
  });

  it("names layouts that reference missing media and records, after the document's own warnings", () => {
    const spec: BookSpec = {
      chapters: [{ id: "ch_1", title: "One", scenes: [{ id: "sc_1" }] }],
      directives: [
        directive("lay_1", "sc_1", { mediaIds: ["img_x"] }),
        directive("lay_2", "sc_9", { scope: "spread", presetId: "lore-spread", content: { loreEntityId: "lore_x" } }),
      ],
    };
    expect(check(spec, () => {}, "markdown").map((warning) => warning.message)).toEqual([
      "Media img_x is missing from the project index",
      "Visual page and spread layouts will be represented as editable text, images, and captions where possible.",
      "Layout lay_1 references missing media img_x",
      "Lore layout lay_2 references missing record lore_x",
    ]);
  });
});
