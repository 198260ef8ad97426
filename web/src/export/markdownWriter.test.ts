import { describe, expect, it } from "vitest";
import { buildExportDocument } from "./exportDocument";
import { defaultExportSettings, type ExportSettings } from "./exportSettings";
import { chapterFilename, headingAnchor, renderManuscriptMarkdown } from "./markdownWriter";
import { bookGraph, directive, hardBreak, heading, list, mediaRecord, paragraph, sceneBreak, text, type BookSpec } from "./testing";

const settingsWith = (change: (settings: ExportSettings) => void = () => {}) => {
  const settings = defaultExportSettings();
  change(settings);
  return settings;
};

const render = (spec: BookSpec, change?: (settings: ExportSettings) => void) => {
  const graph = bookGraph(spec);
  const settings = settingsWith(change);
  return renderManuscriptMarkdown(buildExportDocument(graph, settings), graph, settings);
};

const kBook: BookSpec = {
  title: "Tides",
  subtitle: "A Novel",
  author: "Ada",
  chapters: [
    {
      id: "ch_1",
      title: "The Harbour",
      subtitle: "Morning",
      scenes: [
        {
          id: "sc_1",
          title: "Arrival",
          nodes: [
            paragraph(text("Bold", "bold"), " ", text("it", "italic"), " ", text("both", "bold", "italic"), " plain"),
            heading(8, "Deep"),
            { type: "blockquote", content: [paragraph("First", hardBreak, "Second")] },
            sceneBreak,
            list(true, "one", "two", "three"),
            list(false, "a", "b"),
            { type: "pageBreak" },
          ],
        },
        { id: "sc_2", title: "Night", nodes: [paragraph("Dark.")] },
      ],
    },
    { id: "ch_2", title: "?!", scenes: [{ id: "sc_3", title: "Storm", nodes: [paragraph("Wind.")] }] },
    { id: "ch_3", title: "The Storm, Part II", scenes: [{ id: "sc_4", title: "After", nodes: [paragraph("Calm.")] }] },
  ],
  loose: [{ id: "sc_loose", title: "Fragment", nodes: [paragraph("Loose words.")] }],
};

const kChapterOne = [
  "# The Harbour",
  "",
  "*Morning*",
  "",
  "## Arrival",
  "",
  "**Bold** *it* ***both*** plain",
  "",
  "###### Deep",
  "",
  "> First",
  "> Second",
  "",
  "***",
  "",
  "1. one",
  "2. two",
  "3. three",
  "",
  "- a",
  "- b",
  "",
  '<div style="page-break-after: always"></div>',
  "",
  "## Night",
  "",
  "Dark.",
].join("\n");

describe("Markdown", () => {
  it("writes one file with the title page, chapters and loose scenes", () => {
    const files = render(kBook, (s) => void (s.content.includeLooseScenes = true));
    expect(files).toHaveLength(1);
    expect(files[0]!.content).toBe(
      [
        "# Tides\n\n*A Novel*\n\nAda\n",
        kChapterOne,
        "",
        "# ?!\n\n## Storm\n\nWind.",
        "",
        "# The Storm, Part II\n\n## After\n\nCalm.",
        "",
        "## Fragment\n\nLoose words.\n",
      ].join("\n"),
    );
  });

  it("writes the contents with in-page links, front matter, and the appendix", () => {
    const spec: BookSpec = {
      ...kBook,
      chapters: [kBook.chapters[2]!],
      summaries: { lore_1: { id: "lore_1", type: "lore", name: "Tide Law", summary: "Debts.", tags: [], mediaIds: [], sceneIds: [] } },
    };
    const files = render(spec, (s) => {
      s.markdown.frontMatter = true;
      s.content.includeTableOfContents = true;
      s.content.includeWorldbuildingAppendix = true;
      s.content.includeSceneTitles = false;
      s.markdown.chapterHeadingLevel = 2;
    });
    expect(files[0]!.content).toBe(
      [
        "---",
        'title: "Tides"',
        'author: "Ada"',
        'language: "English"',
        "---",
        "",
        "## Contents",
        "",
        "- [The Storm, Part II](#the-storm-part-ii)",
        "",
        "## The Storm, Part II",
        "",
        "Calm.",
        "",
        "# Worldbuilding Appendix",
        "",
        "## Tide Law",
        "",
        "*lore*",
        "",
        "Debts.",
        "",
      ].join("\n"),
    );
  });

  it("writes an empty author in front matter when there is none", () => {
    const files = render({ ...kBook, author: "" }, (s) => void (s.markdown.frontMatter = true));
    expect(files[0]!.content.split("\n").slice(0, 4)).toEqual(["---", 'title: "Tides"', 'author: ""', 'language: "English"']);
  });

  it("writes one file per chapter, the first with the head and the contents", () => {
    const files = render(kBook, (s) => {
      s.markdown.mode = "chapter-files";
      s.content.includeTableOfContents = true;
      s.content.includeLooseScenes = true;
    });
    expect(files.map((file) => file.filename)).toEqual(["01-The-Harbour.md", "02-chapter.md", "03-The-Storm-Part-II.md"]);
    expect(files[0]!.content).toBe(
      [
        "# Tides\n\n*A Novel*\n\nAda\n",
        "## Contents\n",
        "- [The Harbour](01-The-Harbour.md)",
        "- [?!](02-chapter.md)",
        "- [The Storm, Part II](03-The-Storm-Part-II.md)",
        "",
        `${kChapterOne}\n`,
      ].join("\n"),
    );
    expect(files[2]!.content).toBe("# The Storm, Part II\n\n## After\n\nCalm.\n");
  });

  it.each([
    [3, "The Storm, Part II", "03-The-Storm-Part-II.md"],
    [1, "?!...", "01-chapter.md"],
    [12, "Café au lait", "12-Caf-au-lait.md"],
  ])("names chapter %i %j as %j", (position, title, name) => {
    expect(chapterFilename(position, title)).toBe(name);
  });

  it.each([
    ["The Storm, Part II", "#the-storm-part-ii"],
    ["  Épilogue!", "#pilogue"],
  ])("links %j as %j", (title, link) => {
    expect(headingAnchor(title)).toBe(link);
  });

  const kIllustrated: BookSpec = {
    title: "Tides",
    chapters: [{ id: "ch_1", title: "One", scenes: [{ id: "sc_1", title: "S", nodes: [paragraph("Text.")] }] }],
    media: {
      img_a: mediaRecord("img_a", { altText: "Boats", caption: "The harbour" }),
      img_b: mediaRecord("img_b", { relativePath: "media/originals/b.webp", mimeType: "image/webp", title: "Gull" }),
    },
    directives: [directive("lay_1", "sc_1", { mediaIds: ["img_a", "img_b", "img_gone"] })],
    summaries: {},
  };

  it("writes images as links into media/, with captions, and notes missing ones", () => {
    const files = render(kIllustrated, (s) => void (s.content.includeTitlePage = false));
    expect(files[0]!.content).toBe(
      [
        "# One",
        "",
        "## S",
        "",
        "Text.",
        "",
        "![Boats](media/img_a.png)",
        "",
        "*The harbour*",
        "",
        "![Gull](media/b.webp)",
        "",
        "> [Missing image: img_gone]",
        "",
      ].join("\n"),
    );
  });

  it("writes a lore spread as a third-level heading and its summary", () => {
    const spec: BookSpec = {
      ...kIllustrated,
      directives: [directive("lay_1", "sc_1", { scope: "spread", presetId: "lore-spread", content: { title: "Law" } })],
    };
    const files = render(spec, (s) => void (s.content.includeTitlePage = false));
    expect(files[0]!.content).toBe("# One\n\n## S\n\nText.\n\n### Law\n");
  });
});
