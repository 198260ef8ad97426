import { describe, expect, it } from "vitest";
import { fakeProjectCommands, missingFileText, type FakeProjectCommands } from "../records/testing";
import { toProjectJson } from "../records";
import { newSceneDocument } from "../document";
import { defaultWorldIndex } from "../world";
import { kChallengeLoadWarning, loadProject } from "./loadProject";
import { kMigrationQuestion, migrateProject } from "./migration";
import { createProjectOnDisk, newProjectGraph } from "./newProject";
import { writeWholeProject } from "./writeWholeProject";
import type { ProjectGraph } from "./graph";
import { chapterPath, newChapter } from "./chapter";
import { scenePath } from "./scene";
import { defaultBookSettings, defaultMarginalia, emptyLayoutOverrides } from "../book";

const root = "/projects/novel";
const at = "2025-03-01T09:30:00.000Z";

/** A fake holding a freshly created project with `extra` scenes (loose ones too). */
async function currentProject(build?: (graph: ProjectGraph) => void): Promise<FakeProjectCommands> {
  const commands = fakeProjectCommands();
  const graph = newProjectGraph(root, "Novel", "Ann");
  build?.(graph);
  await writeWholeProject(graph, commands);
  commands.calls.length = 0;
  return commands;
}

function addScene(graph: ProjectGraph, id: string, where: "loose" | "ch_001") {
  const scene = { ...graph.scenes.get("sc_001")!, id, title: id };
  if (where === "loose") {
    delete scene.chapterId;
    graph.manifest.manuscript.looseSceneOrder.push(id);
  } else {
    graph.chapters.get("ch_001")!.sceneOrder.push(id);
  }
  graph.scenes.set(id, scene);
}

const json = (commands: FakeProjectCommands, path: string) => JSON.parse(commands.files.get(path)!) as Record<string, unknown>;
const yes = async () => true;

describe("creating a project", () => {
  it("lays out the folders, then writes chapter, scene, session, media and world indexes and the manifest last", async () => {
    const commands = fakeProjectCommands();
    const graph = await createProjectOnDisk(root, "Novel", "", "French", commands);
    expect(commands.calls.map((call) => [call.command, call.args.relativePath])).toEqual([
      ["ensure_new_project", undefined],
      ["write_project_file", "manuscript/chapters/chapter-ch_001.json"],
      ["write_project_file", "manuscript/scenes/scene-sc_001.json"],
      ["write_project_file", ".vellumwick/session.json"],
      ["write_project_file", "media/media-index.json"],
      ["write_project_file", "layouts/layout-overrides.json"],
      ["write_project_file", "world/world-index.json"],
      ["write_project_file", "book/book-settings.json"],
      ["write_project_file", "layouts/marginalia.json"],
      ["write_project_file", "project.json"],
    ]);
    expect(graph.bookSettings).toEqual(defaultBookSettings());
    expect(json(commands, "book/book-settings.json")).toEqual(defaultBookSettings());
    expect(json(commands, "layouts/marginalia.json")).toEqual(defaultMarginalia());
    expect(json(commands, "layouts/layout-overrides.json")).toEqual(emptyLayoutOverrides());
    expect(commands.files.get("project.json")).toBe(toProjectJson(graph.manifest));
    expect(json(commands, "world/world-index.json")).toEqual({
      schemaVersion: 1,
      entityOrder: { character: [], location: [], lore: [], magic: [] },
      summaries: {},
    });
    expect(json(commands, "media/media-index.json")).toEqual({ schemaVersion: 1, mediaOrder: [], assets: {} });
    expect(graph.manifest.metadata).not.toHaveProperty("author");
    expect(graph.manifest.metadata.language).toBe("French");
    expect(graph.manifest.identity).toMatchObject({ coverTitle: "Novel", spineText: "Novel", ownerInscription: "" });
    expect(graph.session).toMatchObject({ activeSceneId: "sc_001", expandedChapterIds: ["ch_001"] });
    expect(graph.scenes.get("sc_001")).toMatchObject({ title: "Opening Scene", content: newSceneDocument(), statistics: { wordCount: 0, characterCount: 0 } });
  });

  it("writes records as two-space JSON without a final newline", async () => {
    const commands = fakeProjectCommands();
    await createProjectOnDisk(root, "Novel", "Ann", "English", commands);
    const text = commands.files.get("manuscript/chapters/chapter-ch_001.json")!;
    expect(text.startsWith('{\n  "schemaVersion": 5,\n  "id": "ch_001",')).toBe(true);
    expect(text.endsWith("}")).toBe(true);
  });

  it("refuses a folder that holds a project and writes nothing", async () => {
    const commands = fakeProjectCommands({ "project.json": "{}" });
    await expect(createProjectOnDisk(root, "Novel", "", "English", commands)).rejects.toThrow(
      "The selected folder already contains a project",
    );
    expect(commands.commandNames()).toEqual(["ensure_new_project"]);
  });

  it("stops writing at the first failure, before the manifest", async () => {
    const commands = fakeProjectCommands();
    commands.failures.set("write_project_file .vellumwick/session.json", "Could not replace project file: disk full");
    await expect(createProjectOnDisk(root, "Novel", "", "English", commands)).rejects.toThrow("Could not replace project file: disk full");
    expect(commands.files.has("project.json")).toBe(false);
  });
});

describe("opening a current project", () => {
  it("opens what was created, replaying journals first", async () => {
    const commands = await currentProject();
    const result = await loadProject(root, commands);
    expect(commands.calls[0]).toEqual({ command: "recover_project_transactions", args: { root } });
    expect(commands.calls[1]?.args.relativePath).toBe("project.json");
    expect(result.migrationRequired).toBe(false);
    expect(result.recordNotices).toEqual([]);
    expect(result.graph.scenes.get("sc_001")?.title).toBe("Opening Scene");
    expect(result.graph.chapters.get("ch_001")?.title).toBe("Chapter One");
    expect(result.graph.media).toEqual({ schemaVersion: 1, mediaOrder: [], assets: {} });
    expect(result.graph).not.toHaveProperty("challenges");
    expect(result).not.toHaveProperty("challengeLoadWarning");
  });

  it("goes on when the replay command does not exist", async () => {
    const commands = await currentProject();
    commands.failures.set("recover_project_transactions", "Command recover_project_transactions not found");
    await expect(loadProject(root, commands)).resolves.toMatchObject({ migrationRequired: false });
  });

  it("tells of every journal that was set aside or is kept unreplayed, before the damaged records", async () => {
    const commands = await currentProject();
    commands.files.set("media/media-index.json", "{broken");
    commands.replayReport = {
      replayed: 1,
      setAside: [
        {
          journal: ".vellumwick/transactions/a1.json",
          movedTo: ".vellumwick/transactions/a1.json.damaged-2025-03-01T09-30-00.000Z",
          reason: "expected value at line 1 column 1",
        },
      ],
      blocked: [
        {
          journal: ".vellumwick/transactions/b2.json",
          files: ["manuscript/scenes/scene-sc_001.json", "challenges/challenge-collection.json"],
          reason: "Could not replace project file: Permission denied (os error 13)",
        },
      ],
    };
    const result = await loadProject(root, commands);
    expect(result.recordNotices).toEqual([
      "Transaction journal '.vellumwick/transactions/a1.json' was damaged and has been set aside as '.vellumwick/transactions/a1.json.damaged-2025-03-01T09-30-00.000Z'; it was not replayed: expected value at line 1 column 1",
      "Transaction journal '.vellumwick/transactions/b2.json' could not be replayed and is kept as it is; until it is replayed, these files cannot be saved: 'manuscript/scenes/scene-sc_001.json', 'challenges/challenge-collection.json'. Reason: Could not replace project file: Permission denied (os error 13)",
      expect.stringMatching(/^Project file 'media\/media-index.json' was damaged and has been set aside as 'media\/media-index\.damaged-[-0-9T.]+Z\.json'; its defaults are in use\.$/),
    ]);
  });

  it.each([
    ["a report with nothing left over", { replayed: 3, setAside: [], blocked: [] }],
    ["a bare count", 2],
  ])("has no journal notice for %s", async (_name, reply) => {
    const commands = await currentProject();
    commands.replayReport = reply;
    expect((await loadProject(root, commands)).recordNotices).toEqual([]);
  });

  it.each([
    "Could not replay transaction: unknown record kind",
    "Journal file not found or unreadable: Permission denied (os error 13)",
    "unexpected end of JSON input while reading the journal; invoke again",
  ])("stops on any other replay failure: %s", async (text) => {
    const commands = await currentProject();
    commands.failures.set("recover_project_transactions", text);
    await expect(loadProject(root, commands)).rejects.toThrow(text);
    expect(commands.commandNames()).toEqual(["recover_project_transactions"]);
  });

  it("stops with the read failure of a missing manifest", async () => {
    await expect(loadProject(root, fakeProjectCommands())).rejects.toThrow(missingFileText("project.json"));
  });

  it("stops with the parser's message for a manifest that is not JSON", async () => {
    const commands = fakeProjectCommands({ "project.json": "{not json" });
    const parserMessage = (() => { try { JSON.parse("{not json"); } catch (e) { return (e as Error).message; } })();
    await expect(loadProject(root, commands)).rejects.toThrow(parserMessage);
  });

  it.each([6, undefined])("stops with zod's error on schemaVersion %s", async (schemaVersion) => {
    const commands = await currentProject();
    const manifest = { ...json(commands, "project.json"), schemaVersion };
    commands.files.set("project.json", JSON.stringify(manifest));
    const error = await loadProject(root, commands).catch((e: Error) => e);
    const issues = JSON.parse((error as Error).message) as Array<{ path: string[] }>;
    expect(issues.map((issue) => issue.path)).toEqual([["schemaVersion"]]);
  });

  it("stops on a damaged scene with its validation text", async () => {
    const commands = await currentProject();
    commands.files.set("manuscript/scenes/scene-sc_001.json", JSON.stringify({ ...json(commands, "manuscript/scenes/scene-sc_001.json"), content: { type: "paragraph" } }));
    const error = (await loadProject(root, commands).catch((e: Error) => e)) as Error;
    expect(JSON.parse(error.message)).toMatchObject([{ path: ["content"], message: "TipTap root must be a doc" }]);
  });

  it("stops on a missing scene with the read failure", async () => {
    const commands = await currentProject();
    commands.files.delete("manuscript/scenes/scene-sc_001.json");
    await expect(loadProject(root, commands)).rejects.toThrow(missingFileText("manuscript/scenes/scene-sc_001.json"));
  });

  it("reads the session and the optional records with the first chapters, and sets nothing aside when a scene stops it", async () => {
    const commands = await currentProject();
    commands.files.set(".vellumwick/session.json", "{ torn");
    commands.files.set("manuscript/scenes/scene-sc_001.json", "{ torn");
    await expect(loadProject(root, commands)).rejects.toThrow(SyntaxError);
    const read = commands.calls.map((call) => call.args.relativePath);
    expect(read).toContain(".vellumwick/session.json");
    expect(read.indexOf(".vellumwick/session.json")).toBeLessThan(read.indexOf("manuscript/scenes/scene-sc_001.json"));
    expect(commands.commandNames().filter((name) => name !== "read_project_file" && name !== "recover_project_transactions")).toEqual([]);
  });

  it("reports the first failing scene in order and starts no reads far past it", async () => {
    const ids = Array.from({ length: 1600 }, (_, i) => `sc_${i}`);
    const commands = await currentProject((graph) => ids.forEach((id) => addScene(graph, id, "ch_001")));
    commands.files.set("manuscript/scenes/scene-sc_5.json", "{ torn");
    commands.files.delete("manuscript/scenes/scene-sc_9.json");
    await expect(loadProject(root, commands)).rejects.toThrow(SyntaxError);
    const read = commands.calls.map((call) => call.args.relativePath);
    expect(read).not.toContain("manuscript/scenes/scene-sc_1599.json");
  });

  it("reads the first chapters' scenes before the last chapters, and opens every scene in order", async () => {
    // More chapters than the reads kept in flight: the scenes' first group leaves once
    // enough chapters have been checked, not after the last one.
    const chapterIds = Array.from({ length: 1200 }, (_, i) => `ch_${i}`);
    const commands = await currentProject((graph) => {
      for (const id of chapterIds) {
        graph.chapters.set(id, newChapter(id, id, [`sc_of_${id}`], at));
        graph.scenes.set(`sc_of_${id}`, { ...graph.scenes.get("sc_001")!, id: `sc_of_${id}`, chapterId: id });
      }
      graph.manifest.manuscript.chapterOrder.push(...chapterIds);
    });
    const { graph } = await loadProject(root, commands);
    expect([...graph.scenes.keys()]).toEqual(["sc_001", ...chapterIds.map((id) => `sc_of_${id}`)]);
    const read = commands.calls.map((call) => call.args.relativePath);
    expect(read.indexOf(scenePath("sc_of_ch_0"))).toBeLessThan(read.indexOf(chapterPath("ch_1199")));
    expect(read.filter((path) => path === scenePath("sc_of_ch_0"))).toHaveLength(1);
  });

  it("stops on a scene both in a chapter and loose", async () => {
    const commands = await currentProject((graph) => graph.manifest.manuscript.looseSceneOrder.push("sc_001"));
    await expect(loadProject(root, commands)).rejects.toThrow("Duplicate scene IDs in manuscript order");
  });

  it("stops on a chapter file that holds another chapter", async () => {
    const commands = await currentProject();
    const chapter = { ...json(commands, "manuscript/chapters/chapter-ch_001.json"), id: "ch_other" };
    commands.files.set("manuscript/chapters/chapter-ch_001.json", JSON.stringify(chapter));
    await expect(loadProject(root, commands)).rejects.toThrow("Missing referenced chapter: ch_001");
  });

  it("stops on a scene file that holds another scene", async () => {
    const commands = await currentProject();
    const scene = { ...json(commands, "manuscript/scenes/scene-sc_001.json"), id: "sc_other" };
    commands.files.set("manuscript/scenes/scene-sc_001.json", JSON.stringify(scene));
    await expect(loadProject(root, commands)).rejects.toThrow("Missing referenced scene: sc_001");
  });

  it.each<[string, "loose" | "ch_001", string]>([
    ["first loose scene", "loose", "sc_loose"],
    ["first chapter's scene without loose ones", "ch_001", "sc_001"],
  ])("opens without a session on the %s", async (_name, where, expected) => {
    const commands = await currentProject((graph) => addScene(graph, where === "loose" ? "sc_loose" : "sc_002", where));
    commands.files.delete(".vellumwick/session.json");
    const result = await loadProject(root, commands);
    expect(result.graph.session.activeSceneId).toBe(expected);
    expect(result.recordNotices).toEqual([]);
  });

  it("moves a session off a deleted scene, and keeps a session that names none", async () => {
    const commands = await currentProject((graph) => {
      graph.session.activeSceneId = "sc_deleted";
    });
    expect((await loadProject(root, commands)).graph.session.activeSceneId).toBe("sc_001");
    const session = json(commands, ".vellumwick/session.json");
    delete session.activeSceneId;
    commands.files.set(".vellumwick/session.json", JSON.stringify(session));
    expect((await loadProject(root, commands)).graph.session).not.toHaveProperty("activeSceneId");
  });

  it.each([
    ["not JSON", "{ torn"],
    ["invalid", JSON.stringify({ schemaVersion: 5, navigatorWidth: 9000 })],
  ])("sets a damaged session (%s) aside before using the default", async (_name, damaged) => {
    const commands = await currentProject();
    commands.files.set(".vellumwick/session.json", damaged);
    const result = await loadProject(root, commands);
    const aside = [...commands.files.keys()].filter((path) => path.startsWith(".vellumwick/session.damaged-"));
    expect(aside).toHaveLength(1);
    expect(aside[0]).toMatch(/^\.vellumwick\/session\.damaged-\d{4}-\d{2}-\d{2}T\d{2}-\d{2}-\d{2}\.\d{3}Z\.json$/);
    expect(commands.files.get(aside[0]!)).toBe(damaged);
    expect(result.recordNotices).toEqual([
      `Project file '.vellumwick/session.json' was damaged and has been set aside as '${aside[0]}'; its defaults are in use.`,
    ]);
    expect(result.graph.session.activeSceneId).toBe("sc_001");
  });

  it.each([
    ["not JSON", "{ torn"],
    [
      "naming an id without a summary",
      JSON.stringify({ schemaVersion: 1, entityOrder: { character: ["char_a"], location: [], lore: [], magic: [] }, summaries: {} }),
    ],
  ])("sets a damaged world index (%s) aside, uses the empty one and leaves the record files", async (_name, damaged) => {
    const commands = await currentProject();
    commands.files.set("world/world-index.json", damaged);
    commands.files.set("world/characters/character-char_a.json", "{}");
    const result = await loadProject(root, commands);
    const aside = [...commands.files.keys()].filter((path) => path.startsWith("world/world-index.damaged-"));
    expect(aside).toHaveLength(1);
    expect(commands.files.get(aside[0]!)).toBe(damaged);
    expect(result.recordNotices).toEqual([
      `Project file 'world/world-index.json' was damaged and has been set aside as '${aside[0]}'; its defaults are in use.`,
    ]);
    expect(result.graph.worldIndex).toEqual(defaultWorldIndex());
    expect(commands.files.get("world/characters/character-char_a.json")).toBe("{}");
  });

  it("reads a valid world index without its unknown keys, and an absent one as the empty index", async () => {
    const commands = await currentProject();
    const index = { ...defaultWorldIndex(), future: true };
    commands.files.set("world/world-index.json", JSON.stringify(index));
    expect((await loadProject(root, commands)).graph.worldIndex).toEqual(defaultWorldIndex());
    commands.files.delete("world/world-index.json");
    const result = await loadProject(root, commands);
    expect(result.graph.worldIndex).toEqual(defaultWorldIndex());
    expect(result.recordNotices).toEqual([]);
  });

  it("stops when a damaged session cannot be set aside", async () => {
    const commands = await currentProject();
    commands.files.set(".vellumwick/session.json", "{ torn");
    commands.failures.set("write_project_file", "Project folder is not writable: Read-only file system (os error 30)");
    await expect(loadProject(root, commands)).rejects.toThrow(
      "Could not set aside damaged project file '.vellumwick/session.json': Project folder is not writable: Read-only file system (os error 30)",
    );
  });

  it("holds optional records as read and leaves a damaged one on disk untouched", async () => {
    const commands = await currentProject();
    commands.files.set("timeline/timeline-index.json", '{"schemaVersion":1,"future":true}');
    commands.files.set("archive/archive-index.json", "{ torn");
    const result = await loadProject(root, commands);
    expect(result.graph.timeline).toEqual({ state: "read", json: { schemaVersion: 1, future: true } });
    expect(result.graph.archive).toEqual({ state: "absent" });
    expect(commands.files.get("archive/archive-index.json")).toBe("{ torn");
    expect(result.recordNotices).toEqual([
      "Project file 'archive/archive-index.json' is damaged and was not read; it is kept as it is and its defaults are in use.",
    ]);
    expect(commands.commandNames()).not.toContain("write_project_file");
  });

  it("reads the book's records validated, unknown keys dropped", async () => {
    const settings = { ...defaultBookSettings(), future: true };
    settings.typography = { ...settings.typography, bodySize: 18 };
    const note = {
      schemaVersion: 1, id: "margin_1", anchor: { blockId: "sc_001:block:0" }, text: "Check", style: "lore",
      preferredSide: "outer", rotation: -2, offsetX: 0, offsetY: 0, createdAt: at, updatedAt: at,
    };
    const commands = await currentProject();
    commands.files.set("book/book-settings.json", JSON.stringify(settings));
    commands.files.set("layouts/marginalia.json", JSON.stringify({ schemaVersion: 1, notes: [note], extra: 1 }));
    commands.files.set("layouts/layout-overrides.json", '{"schemaVersion":2,"directives":[],"future":1}');
    const result = await loadProject(root, commands);
    expect(result.graph.bookSettings).toEqual({ ...defaultBookSettings(), typography: settings.typography });
    expect(result.graph.marginalia).toEqual({ schemaVersion: 1, notes: [note] });
    expect(result.graph.layouts).toEqual(emptyLayoutOverrides());
    expect(result.recordNotices).toEqual([]);
  });

  it.each([
    ["book/book-settings.json", "{ torn", () => defaultBookSettings()],
    ["book/book-settings.json", JSON.stringify({ ...defaultBookSettings(), schemaVersion: 2 }), () => defaultBookSettings()],
    ["layouts/marginalia.json", '{"schemaVersion":1,"notes":[{"id":"m"}]}', () => defaultMarginalia()],
    ["layouts/layout-overrides.json", '{"schemaVersion":2,"directives":[{}]}', () => emptyLayoutOverrides()],
  ])("sets a damaged %s aside before its default is used", async (path, text, fallback) => {
    const commands = await currentProject();
    commands.files.set(path, text);
    const result = await loadProject(root, commands);
    const key = { "book/book-settings.json": "bookSettings", "layouts/marginalia.json": "marginalia" }[path] ?? "layouts";
    expect(result.graph[key as "bookSettings"]).toEqual(fallback());
    const aside = [...commands.files.keys()].find((name) => name.includes(".damaged-"));
    expect(aside).toMatch(new RegExp(`^${path.replace(/\.json$/, "")}\\.damaged-.*\\.json$`));
    expect(commands.files.get(aside!)).toBe(text);
    expect(result.recordNotices).toEqual([
      `Project file '${path}' was damaged and has been set aside as '${aside}'; its defaults are in use.`,
    ]);
  });

  it.each<[string, string | undefined, Record<string, unknown>]>([
    ["damaged", "{ torn", { challengeLoadWarning: kChallengeLoadWarning }],
    ["present", '{"schemaVersion":1,"challenges":{},"challengeOrder":[]}', {}],
  ])("loads a %s challenge file", async (_name, text, expected) => {
    const commands = await currentProject();
    if (text !== undefined) commands.files.set("challenges/challenge-collection.json", text);
    const result = await loadProject(root, commands);
    expect(result).toMatchObject(expected);
    expect("challenges" in result.graph).toBe(!("challengeLoadWarning" in expected));
  });
});

/** A schema-4 project: a chapter without the newer book options, a scene without links. */
function version4Files(): Record<string, string> {
  const options = { startOnRecto: true, displayNumber: true, displayTitle: true };
  return {
    "project.json": JSON.stringify({
      schemaVersion: 4, projectId: "p4",
      metadata: { title: "Old", language: "English", createdAt: at, updatedAt: at },
      manuscript: { chapterOrder: ["ch_001"], looseSceneOrder: [] },
    }),
    "manuscript/chapters/chapter-ch_001.json": JSON.stringify({
      schemaVersion: 4, id: "ch_001", title: "One", sceneOrder: ["sc_001"], bookOptions: options, createdAt: at, updatedAt: at,
    }),
    "manuscript/scenes/scene-sc_001.json": JSON.stringify({
      schemaVersion: 4, id: "sc_001", chapterId: "ch_001", title: "S", status: "draft", tags: [],
      content: newSceneDocument(), statistics: { wordCount: 0, characterCount: 47 }, createdAt: at, updatedAt: at,
    }),
    ".vellumwick/session.json": JSON.stringify({
      schemaVersion: 4, activeSceneId: "sc_001", workspaceMode: "draft", expandedChapterIds: [], navigatorWidth: 250,
      folioWidth: 280, navigatorCollapsed: false, folioCollapsed: false, lastViewedSpread: 0, activeRoomTemplateId: "classic-study",
    }),
    "book/book-settings.json": JSON.stringify({ ...defaultBookSettings(), sceneBreak: { style: "asterisks" } }),
  };
}

describe("migrating a schema-4 project", () => {
  it("reads it as it is, with the schema-5 defaults filled in", async () => {
    const commands = fakeProjectCommands(version4Files());
    const result = await loadProject(root, commands);
    expect(result.migrationRequired).toBe(true);
    expect(result.graph.chapters.get("ch_001")?.bookOptions).toEqual({
      startOnRecto: true, displayNumber: true, displayTitle: true, forceNewSpread: false, displaySubtitle: true,
      openingPresetId: "chapter-title-right", dropCapFirstParagraph: true,
    });
    expect(result.graph.scenes.get("sc_001")).toMatchObject({ schemaVersion: 5, media: { mediaIds: [] }, world: { characterIds: [] } });
    expect(result.graph.session).toMatchObject({ activeRoomTemplateId: "fennick-cottage-study", worldViewMode: "list" });
    expect(result.graph.bookSettings.sceneBreak).toEqual({ style: "asterisks" });
    expect(commands.commandNames()).not.toContain("write_project_file");
  });

  it("writes nothing when the user declines", async () => {
    const commands = fakeProjectCommands(version4Files());
    const before = new Map(commands.files);
    const asked: string[] = [];
    const result = await loadProject(root, commands);
    commands.calls.length = 0;
    const migrated = await migrateProject(result, async (question) => (asked.push(question), false), commands);
    expect(migrated).toBeNull();
    expect(asked).toEqual([kMigrationQuestion]);
    expect(commands.calls).toEqual([]);
    expect(commands.files).toEqual(before);
  });

  it("on yes backs up every replaced file, rewrites it as version 5 and opens as current", async () => {
    const original = version4Files();
    const commands = fakeProjectCommands(original);
    const migrated = await migrateProject(await loadProject(root, commands), yes, commands);
    expect(migrated?.manifest.schemaVersion).toBe(5);
    for (const path of ["project.json", "manuscript/chapters/chapter-ch_001.json", "manuscript/scenes/scene-sc_001.json", ".vellumwick/session.json"]) {
      expect(commands.files.get(path.replace(/\.json$/, ".v4-backup.json"))).toBe(original[path]);
      expect(json(commands, path).schemaVersion).toBe(5);
    }
    expect(commands.files.get("book/book-settings.v4-backup.json")).toBe(original["book/book-settings.json"]);
    expect(json(commands, "book/book-settings.json").sceneBreak).toEqual({ style: "asterisks" });
    const names = commands.commandNames();
    expect(names.indexOf("prepare_migration")).toBeLessThan(names.indexOf("write_project_file"));
    expect(commands.calls.at(-1)?.args.relativePath).toBe("project.json");
    const reopened = await loadProject(root, commands);
    expect(reopened.migrationRequired).toBe(false);
    expect(reopened.graph.bookSettings.sceneBreak).toEqual({ style: "asterisks" });
  });

  it("keeps the first backup when a migration is attempted again", async () => {
    const original = version4Files();
    const commands = fakeProjectCommands(original);
    commands.failures.set("write_project_file project.json", "Could not replace project file: disk full");
    await expect(migrateProject(await loadProject(root, commands), yes, commands)).rejects.toThrow("disk full");
    commands.failures.clear();
    await migrateProject(await loadProject(root, commands), yes, commands);
    expect(commands.files.get("manuscript/scenes/scene-sc_001.v4-backup.json")).toBe(original["manuscript/scenes/scene-sc_001.json"]);
  });

  it("writes nothing when an upgraded record fails the current schema", async () => {
    const files = version4Files();
    files["manuscript/scenes/scene-sc_001.json"] = JSON.stringify({ ...JSON.parse(files["manuscript/scenes/scene-sc_001.json"]!), status: "done" });
    const commands = fakeProjectCommands(files);
    const result = await loadProject(root, commands);
    commands.calls.length = 0;
    const error = (await migrateProject(result, yes, commands).catch((e: Error) => e)) as Error;
    expect(error.message.startsWith("Could not migrate manuscript/scenes/scene-sc_001.json: ")).toBe(true);
    expect(error.message).toContain('"status"');
    expect(commands.calls).toEqual([]);
  });

  it("writes nothing when the upgraded manuscript would not open", async () => {
    const files = version4Files();
    files["project.json"] = JSON.stringify({ ...JSON.parse(files["project.json"]!), manuscript: { chapterOrder: ["ch_001"], looseSceneOrder: ["sc_001"] } });
    const commands = fakeProjectCommands(files);
    const result = await loadProject(root, commands);
    commands.calls.length = 0;
    await expect(migrateProject(result, yes, commands)).rejects.toThrow("Duplicate scene IDs in manuscript order");
    expect(commands.calls).toEqual([]);
  });
});

function version1Files(): Record<string, string> {
  return {
    "project.json": JSON.stringify({ schemaVersion: 1, id: "old-id", title: "First", createdAt: at, updatedAt: at, sceneFile: "manuscript/scene-sc_001.json" }),
    "manuscript/scene-sc_001.json": JSON.stringify({
      schemaVersion: 1, id: "sc_001", title: "Only", wordCount: 2,
      content: { type: "doc", content: [{ type: "paragraph", content: [{ type: "text", text: "two words" }] }] },
      createdAt: at, updatedAt: at,
    }),
    ".vellumwick/session.json": '{"old":"session"}',
  };
}

describe("migrating a first-layout project", () => {
  it("reads its two records and nothing else", async () => {
    const commands = fakeProjectCommands(version1Files());
    const result = await loadProject(root, commands);
    expect(commands.calls.map((call) => call.args.relativePath)).toEqual([undefined, "project.json", "manuscript/scene-sc_001.json"]);
    expect(result).toMatchObject({ migrationRequired: true, legacy: { project: { id: "old-id" }, scene: { id: "sc_001" } } });
    const scene = result.graph.scenes.get("sc_001")!;
    expect(scene.statistics).toEqual({ wordCount: 2, characterCount: JSON.stringify(scene.content).length });
    expect(result.graph.manifest.identity).toMatchObject({ coverTitle: "First", ownerInscription: "" });
  });

  it("on yes becomes one chapter holding its scene, keeps its id and old scene file, backs up what it replaces", async () => {
    const original = version1Files();
    const commands = fakeProjectCommands(original);
    await migrateProject(await loadProject(root, commands), yes, commands);
    expect(commands.files.get("project.v1-backup.json")).toBe(original["project.json"]);
    expect(commands.files.get(".vellumwick/session.v1-backup.json")).toBe(original[".vellumwick/session.json"]);
    expect(commands.files.get("manuscript/scene-sc_001.json")).toBe(original["manuscript/scene-sc_001.json"]);
    const reopened = await loadProject(root, commands);
    expect(reopened.migrationRequired).toBe(false);
    expect(reopened.graph.manifest.projectId).toBe("old-id");
    expect(reopened.graph.chapters.get("ch_001")).toMatchObject({ title: "Chapter One", sceneOrder: ["sc_001"] });
    expect(reopened.graph.scenes.get("sc_001")).toMatchObject({ chapterId: "ch_001", title: "Only" });
  });

  it("stops on an invalid first-layout scene", async () => {
    const files = version1Files();
    files["manuscript/scene-sc_001.json"] = JSON.stringify({ schemaVersion: 1 });
    await expect(loadProject(root, fakeProjectCommands(files))).rejects.toThrow('"path"');
  });

  it("refuses to migrate an untitled first-layout project rather than write one that cannot open", async () => {
    const files = version1Files();
    files["project.json"] = JSON.stringify({ ...JSON.parse(files["project.json"]!), title: "" });
    const commands = fakeProjectCommands(files);
    const result = await loadProject(root, commands);
    commands.calls.length = 0;
    await expect(migrateProject(result, yes, commands)).rejects.toThrow("Could not migrate project.json: ");
    expect(commands.calls).toEqual([]);
  });
});


const kLayoutPath = "layouts/layout-overrides.json";
const kLayoutBackupPath = "layouts/layout-overrides.v1-backup.json";

/** A first-version layout file: `placements` of the scene sc_001, presets as given. */
function version1Layouts(...presets: string[]): string {
  const placements = presets.map((preset, index) => ({
    id: `p${index}`, scope: "page", sceneId: "sc_001", anchor: { type: "manual-page", fallbackPageNumber: 2 }, preset,
    imageFit: "contain", imagePosition: "center", createdAt: at, updatedAt: at,
  }));
  return JSON.stringify({ schemaVersion: 1, placements }, null, 4);
}

/** The paths written and the backups made, in order. */
const writesAndBackups = (commands: FakeProjectCommands) =>
  commands.calls
    .filter((call) => call.command === "write_project_file" || call.command === "backup_layout_for_migration")
    .map((call) => (call.args.relativePath as string | undefined) ?? call.command);

describe("migrating a first-version layout file", () => {
  it("in a current project asks, backs the file up, rewrites it as version 2 and every record as version 5", async () => {
    const original = version1Layouts("text-only", "collage");
    const commands = await currentProject();
    commands.files.set(kLayoutPath, original);
    const result = await loadProject(root, commands);
    expect(result.migrationRequired).toBe(true);
    expect(commands.commandNames()).not.toContain("write_project_file");
    const asked: string[] = [];
    commands.calls.length = 0;
    const migrated = await migrateProject(result, async (question) => (asked.push(question), true), commands);
    expect(asked).toEqual([kMigrationQuestion]);
    expect(commands.files.get(kLayoutBackupPath)).toBe(original);
    const written = writesAndBackups(commands);
    expect(written.indexOf("backup_layout_for_migration")).toBeLessThan(written.indexOf(kLayoutPath));
    expect(written.at(-1)).toBe("project.json");
    const layouts = json(commands, kLayoutPath);
    expect(layouts).toMatchObject({
      schemaVersion: 2,
      directives: [{ id: "p0", chapterId: "ch_001", presetId: "text-text", anchor: { type: "manual-position", fallbackPageNumber: 2 } }],
      repairRecords: [{ index: 1, error: "Unsupported legacy preset: collage" }],
      migration: { fromVersion: 1, backupCreated: true },
    });
    expect(migrated?.layouts).toEqual(layouts);
    for (const path of ["project.json", "manuscript/chapters/chapter-ch_001.json", "manuscript/scenes/scene-sc_001.json", ".vellumwick/session.json"]) {
      expect(json(commands, path).schemaVersion).toBe(5);
    }
    const reopened = await loadProject(root, commands);
    expect(reopened.migrationRequired).toBe(false);
    expect(reopened.graph.layouts).toEqual(layouts);
  });

  it("writes nothing when the user declines", async () => {
    const commands = await currentProject();
    commands.files.set(kLayoutPath, version1Layouts("text-image"));
    const before = new Map(commands.files);
    const result = await loadProject(root, commands);
    commands.calls.length = 0;
    expect(await migrateProject(result, async () => false, commands)).toBeNull();
    expect(commands.calls).toEqual([]);
    expect(commands.files).toEqual(before);
  });

  it.each<[string, (graph: ProjectGraph) => void]>([
    ["of which no placement migrates", () => undefined],
    ["that fell back to empty layouts", (graph) => { graph.layouts = emptyLayoutOverrides(); }],
  ])("backs up a file %s before replacing it", async (_name, fallBack) => {
    const original = version1Layouts("collage", "full-spread-image");
    const commands = await currentProject();
    commands.files.set(kLayoutPath, original);
    const result = await loadProject(root, commands);
    fallBack(result.graph);
    commands.calls.length = 0;
    await migrateProject(result, yes, commands);
    expect(commands.files.get(kLayoutBackupPath)).toBe(original);
    const written = writesAndBackups(commands);
    expect(written.indexOf("backup_layout_for_migration")).toBeLessThan(written.indexOf(kLayoutPath));
    expect(json(commands, kLayoutPath).directives).toEqual([]);
  });

  it("reads a version-2 file without migrating it and asks nothing", async () => {
    const text = '{"schemaVersion":2,"directives":[],"repairRecords":[{"index":0,"record":{"a":1},"error":"e"}]}';
    const commands = await currentProject();
    commands.files.set(kLayoutPath, text);
    const result = await loadProject(root, commands);
    expect(result.migrationRequired).toBe(false);
    expect(result.graph.layouts).toEqual(JSON.parse(text));
  });

  it("in a schema-4 project is migrated with the chapters of the scenes as read", async () => {
    const files = { ...version4Files(), [kLayoutPath]: version1Layouts("image-text") };
    const commands = fakeProjectCommands(files);
    await migrateProject(await loadProject(root, commands), yes, commands);
    expect(commands.files.get(kLayoutBackupPath)).toBe(files[kLayoutPath]);
    expect(json(commands, kLayoutPath)).toMatchObject({ directives: [{ chapterId: "ch_001", presetId: "illustration-text" }] });
    expect(commands.files.has("layouts/layout-overrides.v4-backup.json")).toBe(false);
  });
});
