import { mkdirSync, mkdtempSync, readdirSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import path from "node:path";
import { afterEach, beforeEach, describe, expect, it } from "vitest";
import { defaultExportSettings, type ExportFormat, type ExportSettings } from "./exportSettings";
import { createExportStore, kCancelledText } from "./exportStore";
import { kExportHistoryKey, kExportSettingsKey } from "./exportRecords";
import { ExportCancelled, runExport, type ExportIo, type ExportProgress } from "./runExport";
import { bookGraph, directive, mediaRecord, paragraph, type BookSpec } from "./testing";

let folder: string;
let project: string;
beforeEach(() => {
  folder = mkdtempSync(path.join(tmpdir(), "vw-export-"));
  project = mkdtempSync(path.join(tmpdir(), "vw-export-project-"));
});
afterEach(() => {
  rmSync(folder, { recursive: true, force: true });
  rmSync(project, { recursive: true, force: true });
});

// Real files in a temporary folder; the native guarded write is tested on its own.
function diskIo(onWrite: (written: number) => void = () => {}): ExportIo {
  let written = 0;
  return {
    joinExportPath: (parent, name) => `${parent.replace(/[/\\]$/, "")}/${name}`,
    async writeExportBinary(target, bytes) {
      mkdirSync(path.dirname(target), { recursive: true });
      writeFileSync(target, bytes);
      onWrite(++written);
      return bytes.length;
    },
    async readProjectBinary(root, relativePath) {
      return new Uint8Array(readFileSync(path.join(root, relativePath)));
    },
  };
}

const kFiveChapters: BookSpec = {
  title: "Tides",
  chapters: [1, 2, 3, 4, 5].map((n) => ({ id: `ch_${n}`, title: `Chapter ${n}`, scenes: [{ id: `sc_${n}`, nodes: [paragraph(`Words of ${n}.`)] }] })),
};

function request(spec: BookSpec, format: ExportFormat, change: (settings: ExportSettings) => void = () => {}) {
  const graph = bookGraph(spec);
  graph.root = project;
  const settings = defaultExportSettings();
  change(settings);
  const stages: ExportProgress[] = [];
  const controller = new AbortController();
  return {
    stages,
    controller,
    request: {
      graph,
      format,
      settings,
      destination: folder,
      filename: "Tides.md",
      pages: [],
      blocks: [],
      signal: controller.signal,
      onProgress: (progress: ExportProgress) => stages.push(progress),
    },
  };
}

describe("the export pipeline", () => {
  it("writes chapter files with every stage and the diagnostics", async () => {
    const run = request(kFiveChapters, "markdown", (s) => void (s.markdown.mode = "chapter-files"));
    const result = await runExport(run.request, diskIo());
    expect(run.stages.map((stage) => [stage.stage, stage.percentage, stage.current])).toEqual([
      ["Preparing manuscript", 5, undefined],
      ["Resolving images", 20, undefined],
      ["Generating Markdown", 34, 1],
      ["Generating Markdown", 43, 2],
      ["Generating Markdown", 52, 3],
      ["Generating Markdown", 61, 4],
      ["Generating Markdown", 70, 5],
      ["Validating output", 92, undefined],
      ["Complete", 100, undefined],
    ]);
    expect(readdirSync(folder).sort()).toEqual([1, 2, 3, 4, 5].map((n) => `0${n}-Chapter-${n}.md`));
    expect(result.outputPaths[0]).toBe(`${folder}/01-Chapter-1.md`);
    expect(result.diagnostics).toMatchObject({
      format: "markdown",
      scope: "full-manuscript",
      renderer: "Markdown semantic renderer",
      wordCount: 15,
      imageCount: 0,
      warnings: 0,
      outputPath: `${folder}/01-Chapter-1.md`,
    });
    expect(result.diagnostics.outputSize).toBe(result.outputPaths.reduce((sum, file) => sum + readFileSync(file).length, 0));
    expect(result.diagnostics.pageCount).toBeUndefined();
  });

  it("keeps the files written before a cancellation", async () => {
    const run = request(kFiveChapters, "markdown", (s) => void (s.markdown.mode = "chapter-files"));
    const io = diskIo((written) => {
      if (written === 2) run.controller.abort();
    });
    await expect(runExport(run.request, io)).rejects.toBeInstanceOf(ExportCancelled);
    expect(readdirSync(folder).sort()).toEqual(["01-Chapter-1.md", "02-Chapter-2.md"]);
    expect(run.stages.at(-1)).toMatchObject({ stage: "Generating Markdown", current: 2 });
  });

  it.each<[string, Partial<{ destination: string; filename: string }>, string]>([
    ["a blank folder", { destination: "  " }, "Choose an export destination folder"],
    ["a vertical bar", { filename: "Tides|1.md" }, "Choose a valid export filename without reserved characters"],
    ["a blank name", { filename: "" }, "Choose a valid export filename without reserved characters"],
  ])("refuses %s before any stage", async (_name, change, message) => {
    const run = request(kFiveChapters, "markdown");
    await expect(runExport({ ...run.request, ...change }, diskIo())).rejects.toThrow(message);
    expect(run.stages).toEqual([]);
  });

  it("stops on check errors after preparing", async () => {
    const run = request(kFiveChapters, "docx", (s) => void (s.scope = { type: "selected-chapters", chapterIds: [] }));
    await expect(runExport(run.request, diskIo())).rejects.toThrow("Choose at least one chapter");
    expect(run.stages.map((stage) => stage.stage)).toEqual(["Preparing manuscript"]);
    expect(readdirSync(folder)).toEqual([]);
  });

  it("stops when cancelled before writing", async () => {
    const run = request(kFiveChapters, "manuscript-pdf");
    run.controller.abort();
    await expect(runExport(run.request, diskIo())).rejects.toBeInstanceOf(ExportCancelled);
    expect(run.stages.map((stage) => stage.stage)).toEqual(["Preparing manuscript"]);
  });

  it("fails an empty output", async () => {
    const run = request({ title: "Empty", chapters: [] }, "markdown", (s) => void (s.markdown.mode = "chapter-files"));
    await expect(runExport(run.request, diskIo())).rejects.toThrow("Export validation failed: output is empty");
  });

  it.each([
    ["docx", "Generating DOCX", 55, "docx OOXML renderer"],
    ["manuscript-pdf", "Rendering pages", 50, "pdf-lib clean manuscript renderer"],
  ] as const)("writes %s", async (format, stage, percentage, renderer) => {
    const run = request(kFiveChapters, format);
    const result = await runExport({ ...run.request, filename: "Tides.out" }, diskIo());
    const stages = run.stages.map((entry) => entry.stage).filter((name, index, all) => all.indexOf(name) === index);
    expect(stages).toEqual(["Preparing manuscript", "Resolving images", stage, "Validating output", "Complete"]);
    expect(run.stages[2]!.percentage).toBe(percentage);
    expect(result.outputPaths).toEqual([`${folder}/Tides.out`]);
    expect(result.diagnostics.renderer).toBe(renderer);
    expect(result.diagnostics.pageCount === undefined).toBe(format === "docx");
  });

  it("moves the Word stage on chapter by chapter", async () => {
    const run = request(kFiveChapters, "docx");
    await runExport({ ...run.request, filename: "Tides.docx" }, diskIo());
    expect(run.stages.filter((entry) => entry.stage === "Generating DOCX").map((entry) => [entry.percentage, entry.current])).toEqual([
      [55, undefined],
      [62, 1],
      [69, 2],
      [76, 3],
      [83, 4],
      [90, 5],
    ]);
  });

  it("copies images beside the Markdown byte for byte, and warns about one it cannot read", async () => {
    mkdirSync(path.join(project, "media/originals"), { recursive: true });
    const bytes = Buffer.from([0x89, 0x50, 0x4e, 0x47, 1, 2, 3, 250]);
    writeFileSync(path.join(project, "media/originals/img_a.png"), bytes);
    const spec: BookSpec = {
      ...kFiveChapters,
      media: { img_a: mediaRecord("img_a"), img_b: mediaRecord("img_b", { originalFilename: "gull.png" }) },
      directives: [directive("lay_1", "sc_1", { mediaIds: ["img_a", "img_b"] })],
    };
    const run = request(spec, "markdown");
    const result = await runExport(run.request, diskIo());
    expect(readFileSync(path.join(folder, "media/img_a.png")).equals(bytes)).toBe(true);
    expect(result.outputPaths).toEqual([`${folder}/Tides.md`, `${folder}/media/img_a.png`]);
    expect(result.warnings.map((warning) => [warning.code, warning.message])).toEqual([
      ["layout-degradation", "Visual page and spread layouts will be represented as editable text, images, and captions where possible."],
      ["image-copy-failed", "Could not copy gull.png"],
    ]);
  });
});

describe("the export store", () => {
  const memory = (entries: Record<string, string> = {}) => {
    const map = new Map(Object.entries(entries));
    return { getItem: (key: string) => map.get(key) ?? null, setItem: (key: string, value: string) => void map.set(key, value), map };
  };

  it("keeps the newest 20 exports", async () => {
    const storage = memory();
    const store = createExportStore(storage);
    const run = request(kFiveChapters, "markdown");
    for (let n = 1; n <= 21; n++) {
      const result = await runExport(run.request, diskIo());
      store.getState().begin();
      store.getState().complete(`project-${n}`, result);
    }
    const history = store.getState().history;
    expect(history).toHaveLength(20);
    expect(history[0]!.projectId).toBe("project-21");
    expect(history.at(-1)!.projectId).toBe("project-2");
    expect(JSON.parse(storage.map.get(kExportHistoryKey)!)).toEqual(history);
    expect(store.getState()).toMatchObject({ status: "complete", progress: { stage: "Complete", percentage: 100 }, outputPath: `${folder}/Tides.md` });
  });

  it("reads stored settings group by group and an unreadable history as empty", () => {
    const storage = memory({ [kExportSettingsKey]: JSON.stringify({ content: { includeTableOfContents: true } }), [kExportHistoryKey]: "{" });
    const store = createExportStore(storage);
    expect(store.getState().settings.content.includeTitlePage).toBe(true);
    expect(store.getState().settings.content.includeTableOfContents).toBe(true);
    expect(store.getState().history).toEqual([]);
    expect(createExportStore(memory({ [kExportSettingsKey]: "not json" })).getState().settings).toEqual(defaultExportSettings());
  });

  it("goes back to idle when the format or the settings change, and stores the settings", () => {
    const storage = memory();
    const store = createExportStore(storage);
    store.getState().fail("Disk full");
    expect(store.getState()).toMatchObject({ status: "failed", error: "Disk full", progress: undefined });
    store.getState().setFormat("docx");
    expect(store.getState()).toMatchObject({ status: "idle", error: undefined, format: "docx" });
    const settings = defaultExportSettings();
    settings.docx.bodySize = 13;
    store.getState().begin();
    store.getState().setSettings(settings);
    expect(store.getState().status).toBe("idle");
    expect(JSON.parse(storage.map.get(kExportSettingsKey)!).docx.bodySize).toBe(13);
  });

  it("reports a cancellation with its own text", () => {
    const store = createExportStore(memory());
    store.getState().begin();
    store.getState().cancelling();
    expect(store.getState().status).toBe("cancelling");
    store.getState().fail("Export cancelled", true);
    expect(store.getState()).toMatchObject({ status: "failed", error: kCancelledText });
  });
});
