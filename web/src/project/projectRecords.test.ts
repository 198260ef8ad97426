import { describe, expect, it } from "vitest";
import { newSceneDocument } from "../document";
import {
  Chapter,
  LegacyProjectV1,
  LegacySceneV1,
  ProjectManifest,
  Scene,
  Session,
  defaultDeskObjects,
  defaultProjectIdentity,
  defaultSession,
  manuscriptSceneOrder,
  newChapterBookOptions,
  newProjectIdentity,
  wordTotals,
} from "./index";

const at = "2025-03-01T09:30:00.000Z";

const manifest = (extra: Record<string, unknown> = {}) => ({
  schemaVersion: 5,
  projectId: "p",
  metadata: { title: "T", language: "English", createdAt: at, updatedAt: at },
  manuscript: { chapterOrder: ["ch_001"], looseSceneOrder: [] },
  ...extra,
});
const chapter = (extra: Record<string, unknown> = {}) => ({
  schemaVersion: 5, id: "ch_001", title: "Chapter One", sceneOrder: ["sc_001"],
  bookOptions: newChapterBookOptions(), createdAt: at, updatedAt: at, ...extra,
});
const scene = (extra: Record<string, unknown> = {}) => ({
  schemaVersion: 5, id: "sc_001", chapterId: "ch_001", title: "Opening Scene", status: "draft", tags: [],
  media: { mediaIds: [] }, world: { characterIds: [], locationIds: [], loreIds: [], magicIds: [] },
  content: newSceneDocument(), statistics: { wordCount: 0, characterCount: 47 }, createdAt: at, updatedAt: at,
  ...extra,
});
const minimalSession = () => ({
  schemaVersion: 5, workspaceMode: "draft", expandedChapterIds: [], navigatorWidth: 250, folioWidth: 280,
  navigatorCollapsed: false, folioCollapsed: false, lastViewedSpread: 0,
});

const messages = (result: { success: boolean; error?: { issues: { message: string }[] } }) =>
  result.error?.issues.map((issue) => issue.message) ?? [];

describe("ProjectManifest", () => {
  it("reads without identity as the identity defaults and drops unknown keys", () => {
    const read = ProjectManifest.parse(manifest({ stray: 1 }));
    expect(read.identity).toEqual(defaultProjectIdentity());
    expect(read).not.toHaveProperty("stray");
  });

  it("gives each read a fresh identity default", () => {
    const a = ProjectManifest.parse(manifest());
    const b = ProjectManifest.parse(manifest());
    expect(a.identity).not.toBe(b.identity);
  });

  it("fills the ageing default into a present identity", () => {
    const { ageing: _ageing, ...identity } = newProjectIdentity("T");
    expect(ProjectManifest.parse(manifest({ identity })).identity.ageing).toEqual({ mode: "off", manualLevel: 0 });
  });

  it.each<[string, Record<string, unknown>, boolean]>([
    ["upper-case colour", { coverColour: "#ABCDEF" }, true],
    ["short colour", { coverColour: "#abc" }, false],
    ["emblem in the folder", { emblemPath: "assets/emblems/crest.png" }, true],
    ["emblem in a sub-folder", { emblemPath: "assets/emblems/x/crest.png" }, false],
    ["emblem elsewhere", { emblemPath: "assets/covers/crest.png" }, false],
    ["emblem in upper case", { emblemPath: "Assets/Emblems/crest.png" }, false],
    ["manual level 4", { ageing: { mode: "manual", manualLevel: 4 } }, false],
    ["material glass", { coverMaterial: "glass" }, false],
  ])("identity with %s passes: %s", (_name, change, passes) => {
    const identity = { ...newProjectIdentity("T"), ...change };
    expect(ProjectManifest.safeParse(manifest({ identity })).success).toBe(passes);
  });

  it("refuses an identity without ribbonColour", () => {
    const { ribbonColour: _ribbon, ...identity } = newProjectIdentity("T");
    expect(ProjectManifest.safeParse(manifest({ identity })).success).toBe(false);
  });

  it.each<[string, Record<string, unknown>]>([
    ["schemaVersion 6", { schemaVersion: 6 }],
    ["no schemaVersion", { schemaVersion: undefined }],
    ["empty title", { metadata: { title: "", language: "English", createdAt: at, updatedAt: at } }],
    ["one-letter language", { metadata: { title: "T", language: "E", createdAt: at, updatedAt: at } }],
    ["offset timestamp", { metadata: { title: "T", language: "English", createdAt: "2025-03-01T09:30:00+00:00", updatedAt: at } }],
    ["repeated chapter", { manuscript: { chapterOrder: ["a", "a"], looseSceneOrder: [] } }],
  ])("refuses %s", (_name, change) => {
    expect(ProjectManifest.safeParse(manifest(change)).success).toBe(false);
  });
});

describe("Chapter", () => {
  it("reads a new chapter", () => {
    expect(Chapter.parse(chapter())).toEqual(chapter());
  });

  it.each<[string, Record<string, unknown>]>([
    ["no bookOptions", { bookOptions: undefined }],
    ["bookOptions missing a key", { bookOptions: { ...newChapterBookOptions(), dropCapFirstParagraph: undefined } }],
    ["empty title", { title: "" }],
    ["repeated scene", { sceneOrder: ["sc_001", "sc_001"] }],
    ["schemaVersion 4", { schemaVersion: 4 }],
  ])("refuses %s", (_name, change) => {
    expect(Chapter.safeParse(chapter(change)).success).toBe(false);
  });
});

describe("Scene", () => {
  it("reads a new scene", () => {
    expect(Scene.parse(scene())).toEqual(scene());
  });

  it.each<[string, Record<string, unknown>, string]>([
    ["primary media not attached", { media: { mediaIds: ["img_a"], primaryMediaId: "img_b" } }, "Primary media must be attached"],
    ["paragraph root", { content: { type: "paragraph" } }, "TipTap root must be a doc"],
    ["repeated world link", { world: { characterIds: ["c", "c"], locationIds: [], loreIds: [], magicIds: [] } }, "Duplicate IDs"],
    ["notes not a doc", { notes: { type: "paragraph" } }, "Invalid input"],
  ])("refuses %s", (_name, change, message) => {
    expect(messages(Scene.safeParse(scene(change)))).toEqual([message]);
  });

  it.each<[string, Record<string, unknown>, boolean]>([
    ["attached primary media", { media: { mediaIds: ["img_a"], primaryMediaId: "img_a" } }, true],
    ["repeated tags", { tags: ["x", "x"] }, true],
    ["loose (no chapterId)", { chapterId: undefined }, true],
    ["notes", { notes: newSceneDocument() }, true],
    ["status unknown", { status: "done" }, false],
    ["negative word count", { statistics: { wordCount: -1, characterCount: 0 } }, false],
    ["fractional word count", { statistics: { wordCount: 1.5, characterCount: 0 } }, false],
    ["no tags", { tags: undefined }, false],
    ["null synopsis", { synopsis: null }, false],
  ])("with %s passes: %s", (_name, change, passes) => {
    expect(Scene.safeParse(scene(change)).success).toBe(passes);
  });
});

describe("Session", () => {
  it("fills every schema default", () => {
    const read = Session.parse(minimalSession());
    expect(read).toEqual(defaultSession());
  });

  it("fills a fresh desk for every read", () => {
    expect(Session.parse(minimalSession()).deskObjects).not.toBe(Session.parse(minimalSession()).deskObjects);
  });

  it.each(["workspaceMode", "lastViewedSpread", "navigatorWidth", "expandedChapterIds", "folioCollapsed"])(
    "refuses a session without %s",
    (key) => {
      const value: Record<string, unknown> = minimalSession();
      delete value[key];
      expect(Session.safeParse(value).success).toBe(false);
    },
  );

  it.each<[string, Record<string, unknown>, boolean]>([
    ["navigatorWidth 179", { navigatorWidth: 179 }, false],
    ["navigatorWidth 180", { navigatorWidth: 180 }, true],
    ["navigatorWidth 500", { navigatorWidth: 500 }, true],
    ["navigatorWidth 501", { navigatorWidth: 501 }, false],
    ["folioWidth 199", { folioWidth: 199 }, false],
    ["bookZoom 0.25", { bookZoom: 0.25 }, true],
    ["bookZoom 2.01", { bookZoom: 2.01 }, false],
    ["empty room template", { activeRoomTemplateId: "" }, false],
    ["study map null", { primaryStudyMapId: null }, true],
    ["imported .OGG sound", { importedSoundscape: { assetPath: "assets/audio/rain.OGG", originalFilename: "r", displayName: "Rain" } }, true],
    ["imported .flac sound", { importedSoundscape: { assetPath: "assets/audio/rain.flac", originalFilename: "r", displayName: "Rain" } }, false],
    ["imported sound in a sub-folder", { importedSoundscape: { assetPath: "assets/audio/a/rain.mp3", originalFilename: "r", displayName: "Rain" } }, false],
    ["unknown soundscape", { ambientSoundscapeId: "seaside" }, false],
    ["mode reactive-desk", { workspaceMode: "reactive-desk" }, true],
  ])("with %s passes: %s", (_name, change, passes) => {
    expect(Session.safeParse({ ...minimalSession(), ...change }).success).toBe(passes);
  });

  it("refuses repeated expanded chapters with Duplicate IDs", () => {
    const result = Session.safeParse({ ...minimalSession(), expandedChapterIds: ["ch_001", "ch_001"] });
    expect(messages(result)).toEqual(["Duplicate IDs"]);
  });

  it("fills the writing summary's thread counts", () => {
    const summary = {
      startedAt: at, endedAt: at, durationMs: 0, wordsAdded: 1, wordsRemoved: 0, netWordChange: -3,
      editedSceneIds: ["sc_001"], notesCreated: 0, totalWords: 10,
    };
    const read = Session.parse({ ...minimalSession(), lastWritingSession: summary });
    expect(read.lastWritingSession).toEqual({ ...summary, threadsCreated: 0, threadsResolved: 0 });
  });

  it("defaultSession opens on the given scene, or none", () => {
    expect(defaultSession("sc_9").activeSceneId).toBe("sc_9");
    expect(defaultSession()).not.toHaveProperty("activeSceneId");
    expect(defaultDeskObjects()).toEqual({
      pinnedKeys: [], dismissedKeys: [], sessionNotes: [], primaryPlaceByScene: {}, focusCharacterByScene: {},
    });
  });
});

describe("legacy records", () => {
  it("read the first layout's project and any-rooted scene", () => {
    const project = { schemaVersion: 1, id: "old", title: "", createdAt: at, updatedAt: at, sceneFile: "manuscript/scene-sc_001.json" };
    expect(LegacyProjectV1.parse(project)).toEqual(project);
    const legacyScene = { schemaVersion: 1, id: "sc_001", title: "S", content: { type: "paragraph" }, wordCount: 3, createdAt: at, updatedAt: at };
    expect(LegacySceneV1.parse(legacyScene)).toEqual(legacyScene);
    expect(LegacySceneV1.safeParse({ ...legacyScene, schemaVersion: 2 }).success).toBe(false);
  });
});

describe("manuscript order and totals", () => {
  const withWords = (id: string, wordCount: number) => Scene.parse(scene({ id, statistics: { wordCount, characterCount: 0 } }));
  const graph = {
    manifest: ProjectManifest.parse(manifest({ manuscript: { chapterOrder: ["ch_a", "ch_missing", "ch_b"], looseSceneOrder: ["sc_loose"] } })),
    chapters: new Map([
      ["ch_a", Chapter.parse(chapter({ id: "ch_a", sceneOrder: ["sc_1", "sc_gone"] }))],
      ["ch_b", Chapter.parse(chapter({ id: "ch_b", sceneOrder: ["sc_2"] }))],
    ]),
    scenes: new Map([
      ["sc_1", withWords("sc_1", 10)],
      ["sc_2", withWords("sc_2", 5)],
      ["sc_loose", withWords("sc_loose", 1)],
    ]),
  };

  it("lists chapters' scenes in chapter order, then the loose ones", () => {
    expect(manuscriptSceneOrder(graph)).toEqual(["sc_1", "sc_gone", "sc_2", "sc_loose"]);
  });

  it("sums stored word counts, a missing scene counting 0", () => {
    const totals = wordTotals(graph);
    expect(Object.fromEntries(totals.chapterWords)).toEqual({ ch_a: 10, ch_b: 5 });
    expect(totals.projectWords).toBe(16);
  });
});
