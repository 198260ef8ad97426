import { describe, expect, it } from "vitest";
import { defaultExportFilename, isValidExportFilename } from "./exportFilename";
import { defaultExportSettings, exportPresets, exportSettingsIssues, mergeStoredSettings } from "./exportSettings";

type Change = (settings: ReturnType<typeof defaultExportSettings>) => void;

describe("export settings", () => {
  it("accepts the defaults", () => {
    expect(exportSettingsIssues(defaultExportSettings())).toEqual([]);
  });

  it.each<[string, Change, boolean]>([
    ["docx body size 8", (s) => void (s.docx.bodySize = 8), true],
    ["docx body size 24.5", (s) => void (s.docx.bodySize = 24.5), false],
    ["docx line spacing 0.9", (s) => void (s.docx.lineSpacing = 0.9), false],
    ["docx margins 0.25", (s) => void (s.docx.marginsInches = 0.25), true],
    ["docx margins 2.1", (s) => void (s.docx.marginsInches = 2.1), false],
    ["docx body font empty", (s) => void (s.docx.bodyFont = ""), false],
    ["pdf line height 40", (s) => void (s.manuscriptPdf.lineHeight = 40), true],
    ["pdf line height 9", (s) => void (s.manuscriptPdf.lineHeight = 9), false],
    ["pdf margin 23", (s) => void (s.manuscriptPdf.margin = 23), false],
    ["pdf margin 144", (s) => void (s.manuscriptPdf.margin = 144), true],
    ["pdf font Georgia", (s) => void ((s.manuscriptPdf as { bodyFont: string }).bodyFont = "Georgia"), false],
    ["bleed 20", (s) => void (s.openBookPdf.bleedMm = 20), true],
    ["bleed 20.5", (s) => void (s.openBookPdf.bleedMm = 20.5), false],
    ["gutter -50", (s) => void (s.openBookPdf.gutterCompensation = -50), true],
    ["gutter 51", (s) => void (s.openBookPdf.gutterCompensation = 51), false],
    ["chapter heading level 3", (s) => void ((s.markdown as { chapterHeadingLevel: number }).chapterHeadingLevel = 3), false],
    ["scene heading level 3", (s) => void (s.markdown.sceneHeadingLevel = 3), true],
  ])("%s: valid %s", (_name, change, valid) => {
    const settings = defaultExportSettings();
    change(settings);
    expect(exportSettingsIssues(settings).length === 0).toBe(valid);
  });

  it.each<[string, Change, string[]]>([
    ["chapter without ids", (s) => void (s.scope = { type: "chapter" }), ["Choose at least one chapter"]],
    ["selected chapters, empty", (s) => void (s.scope = { type: "selected-chapters", chapterIds: [] }), ["Choose at least one chapter"]],
    ["scene without id", (s) => void (s.scope = { type: "scene" }), ["Choose a scene"]],
    ["scene with id", (s) => void (s.scope = { type: "scene", sceneId: "sc_1" }), []],
  ])("scope %s", (_name, change, messages) => {
    const settings = defaultExportSettings();
    change(settings);
    expect(exportSettingsIssues(settings)).toEqual(messages);
  });

  it("places the scope issues at their field", async () => {
    const { exportSettingsSchema } = await import("./exportSettings");
    const settings = { ...defaultExportSettings(), scope: { type: "scene" } };
    const result = exportSettingsSchema.safeParse(settings);
    expect(result.success ? [] : result.error.issues.map((issue) => issue.path)).toEqual([["scope", "sceneId"]]);
  });

  it("merges stored settings group by group", () => {
    const merged = mergeStoredSettings({ content: { includeTableOfContents: true }, docx: { bodySize: 14 } });
    expect(exportSettingsIssues(merged)).toEqual([]);
    expect(merged.content).toEqual({ ...defaultExportSettings().content, includeTableOfContents: true });
    expect(merged.docx.bodySize).toBe(14);
    expect(merged.docx.bodyFont).toBe("Times New Roman");
  });

  it.each([[null], ["text"], [[1, 2]], [undefined]])("takes the defaults for a stored %j", (stored) => {
    expect(mergeStoredSettings(stored)).toEqual(defaultExportSettings());
  });

  it("keeps a stored value that fails validation, so the checks report it", () => {
    const merged = mergeStoredSettings({ docx: { bodySize: 99 }, schemaVersion: 2 });
    expect(merged.docx.bodySize).toBe(99);
    expect(exportSettingsIssues(merged)).toEqual(["Invalid input: expected 1", "Too big: expected number to be <=24"]);
  });

  it.each([[null], ["broken"], [[true]]])("takes the defaults of a group stored as %j", (group) => {
    expect(mergeStoredSettings({ content: group, markdown: { mode: "chapter-files" } })).toEqual({
      ...defaultExportSettings(),
      markdown: { ...defaultExportSettings().markdown, mode: "chapter-files" },
    });
  });

  it("has the nine presets in order, each valid", () => {
    expect(exportPresets.map((preset) => [preset.id, preset.format])).toEqual([
      ["standard-manuscript-docx", "docx"],
      ["reader-copy-docx", "docx"],
      ["illustrated-draft-docx", "docx"],
      ["clean-manuscript-pdf", "manuscript-pdf"],
      ["open-book-digital", "open-book-pdf"],
      ["open-book-home-print", "open-book-pdf"],
      ["open-book-high-quality", "open-book-pdf"],
      ["markdown-archive", "markdown"],
      ["portable-project-backup", "project-archive"],
    ]);
    for (const preset of exportPresets) expect(exportSettingsIssues(preset.settings)).toEqual([]);
    expect(exportPresets[1]!.settings.docx).toMatchObject({ preset: "reader-copy", bodyFont: "Georgia", lineSpacing: 1.35 });
    expect(exportPresets[2]!.settings.docx).toMatchObject({ preset: "illustrated-draft", lineSpacing: 1.5, marginalia: "endnotes" });
    expect(exportPresets[6]!.settings.openBookPdf).toMatchObject({ preset: "high-quality", imageQuality: "high" });
    expect(JSON.stringify(exportPresets[0]!.settings)).toBe(JSON.stringify(defaultExportSettings()));
  });
});

describe("export file names", () => {
  it.each([
    ["Night: A/B?", "markdown", "Night AB.md"],
    ["Night: A/B?", "docx", "Night AB - Manuscript.docx"],
    ["  The Tide  ", "manuscript-pdf", "The Tide - Manuscript.pdf"],
    ['<>:"/\\|?*', "open-book-pdf", "Untitled - Open Book.pdf"],
    ["Tab\there", "project-archive", "Tabhere - Project Backup.vellumwick.zip"],
  ] as const)("%j as %s gives %j", (title, format, name) => {
    expect(defaultExportFilename(title, format)).toBe(name);
  });

  it.each([
    ["Book.md", true],
    ["Book|One.md", false],
    ["   ", false],
    ["Line\nbreak.md", false],
    ["Café – draft.md", true],
  ])("%j is valid: %s", (name, valid) => {
    expect(isValidExportFilename(name)).toBe(valid);
  });
});
