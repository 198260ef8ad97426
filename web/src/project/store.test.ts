import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { testChallenge, testCollection } from "../challenges/testing";
import { holdPendingEdit, type RichTextNode } from "../document";
import { defaultWorldIndex } from "../world";
import type { ProjectGraph } from "./graph";
import { newProjectGraph } from "./newProject";
import type { SaveCommands } from "./saveDirtyParts";
import { createProjectStore, type SaveStatus } from "./store";
import { decideWindowClose } from "./windowClose";

const root = "/projects/p";
const scenePath = "manuscript/scenes/scene-sc_001.json";
const challengesPath = "challenges/challenge-collection.json";
const session = ".vellumwick/session.json";

const doc = (text: string): RichTextNode => ({ type: "doc", content: [{ type: "paragraph", content: [{ type: "text", text }] }] });

type Call = { command: "write" | "journal"; paths: string[]; contents: string[] };

/** Records every write; a path can be made to fail (decided when the call arrives), and a gate holds every call until opened. */
function recordingCommands() {
  const calls: Call[] = [];
  const failures = new Map<string, string>();
  let gate: Promise<void> | null = null;
  let openGate = () => {};
  let inFlight = 0;
  let maxInFlight = 0;
  const enter = async (call: Call) => {
    calls.push(call);
    inFlight++;
    maxInFlight = Math.max(maxInFlight, inFlight);
    const failure = call.paths.map((path) => failures.get(path)).find((text) => text !== undefined);
    try {
      await (gate ?? Promise.resolve());
      if (failure !== undefined) throw failure;
    } finally {
      inFlight--;
    }
  };
  const commands: SaveCommands = {
    writeProjectFile: (_root, relativePath, contents) => enter({ command: "write", paths: [relativePath], contents: [contents] }),
    atomicWriteProjectRecords: (_root, _id, records) =>
      enter({ command: "journal", paths: records.map((r) => r.relativePath), contents: records.map((r) => r.contents) }),
  };
  return {
    commands,
    calls,
    failures,
    paths: () => calls.map((call) => (call.command === "journal" ? `journal(${call.paths.join(", ")})` : call.paths[0])),
    hold() {
      gate = new Promise((resolve) => (openGate = resolve));
    },
    release() {
      gate = null;
      openGate();
    },
    maxInFlight: () => maxInFlight,
  };
}

function graphWith(extra: Partial<ProjectGraph> = {}): ProjectGraph {
  return { ...newProjectGraph(root, "Book"), ...extra };
}

let fake: ReturnType<typeof recordingCommands>;
let store: ReturnType<typeof createProjectStore>;
let statuses: SaveStatus[];

beforeEach(() => {
  fake = recordingCommands();
  store = createProjectStore(fake.commands);
  statuses = [];
  store.subscribe((state, previous) => {
    if (state.saveStatus !== previous.saveStatus) statuses.push(state.saveStatus);
  });
});

describe("the project store's layout record", () => {
  it("carries the repair records and migration of the opening along with every change", () => {
    const repairRecords = [{ index: 1, record: { preset: "collage" }, error: "Unsupported legacy preset: collage" }];
    const migration = { fromVersion: 1 as const, migratedAt: "2025-03-01T09:30:00.000Z", backupCreated: true };
    store.getState().open(graphWith({ layouts: { schemaVersion: 2, directives: [], repairRecords, migration } }));
    store.getState().updateLayouts({ schemaVersion: 2, directives: [], repairRecords: [] });
    expect(store.getState().graph!.layouts).toEqual({ schemaVersion: 2, directives: [], repairRecords, migration });
    expect(store.getState().dirtyLayouts).toBe(true);
  });
});

describe("the project store's flush", () => {
  it("writes nothing and keeps the status when nothing is dirty", async () => {
    store.getState().open(graphWith());
    expect(await store.getState().flush()).toBe(true);
    expect(fake.calls).toEqual([]);
    expect(statuses).toEqual(["saved"]);
  });

  it.each<[string, (s: ReturnType<typeof store.getState>) => void, string[]]>([
    ["typing", (s) => s.updateContent("sc_001", doc("one")), [scenePath, session]],
    ["a chapter change", (s) => s.updateChapter("ch_001", { title: "Renamed" }), ["manuscript/chapters/chapter-ch_001.json", session]],
    ["a session change", (s) => s.updateSession({ navigatorWidth: 300 }), [session]],
    ["a manifest change", (s) => s.updateManifest({ projectId: "other" }), [session, "project.json"]],
    ["a media change", (s) => s.updateMedia({ schemaVersion: 1, mediaOrder: [], assets: {} }), [session, "media/media-index.json"]],
    ["a held record with no file", (s) => s.updateAtlas({ state: "absent" }), [session]],
    ["a world index change", (s) => s.updateWorldIndex(defaultWorldIndex()), [session, "world/world-index.json"]],
    ["a book settings change", (s) => s.updateBookSettings({ ...s.graph!.bookSettings }), [session, "book/book-settings.json"]],
    ["a marginalia change", (s) => s.updateMarginalia({ schemaVersion: 1, notes: [] }), [session, "layouts/marginalia.json"]],
    [
      "a structural change",
      (s) => s.setGraph(s.graph!),
      [
        "manuscript/chapters/chapter-ch_001.json", scenePath, session, "project.json", "media/media-index.json",
        "layouts/layout-overrides.json", "world/world-index.json", "book/book-settings.json", "layouts/marginalia.json",
      ],
    ],
  ])("after %s writes exactly its files and the session", async (_name, change, paths) => {
    store.getState().open(graphWith());
    change(store.getState());
    expect(store.getState().saveStatus).toBe("unsaved");
    expect(await store.getState().flush()).toBe(true);
    expect(fake.paths()).toEqual(paths);
    expect(store.getState().saveStatus).toBe("saved");
    expect(await store.getState().flush()).toBe(true);
    expect(fake.calls).toHaveLength(paths.length); // a second flush has nothing to write
  });

  it("writes the scene and the recounted collection in one transaction when a challenge counts it", async () => {
    store.getState().open(graphWith({ challenges: testCollection(testChallenge("c1", { sc_001: 0 })) }));
    store.getState().updateContent("sc_001", doc("three words here"));
    expect(store.getState().graph!.challenges!.challenges.c1!.units.sc_001!.currentWords).toBe(3);
    expect(store.getState().dirtyChallenges).toBe(true);
    await store.getState().flush();
    expect(fake.paths()).toEqual([`journal(${scenePath}, ${challengesPath})`, session]);
    const written = JSON.parse(fake.calls[0]!.contents[1]!);
    expect(written.challenges.c1.ledger).toMatchObject([{ type: "UNIT_RECOUNTED", unitId: "sc_001", currentWords: 3 }]);
    const kept = store.getState().graph!.challenges!.challenges.c1!;
    expect(kept.ledger).toHaveLength(1);
    expect(kept.reconciliationPending).toBe(false);
    expect(store.getState().dirtyChallenges).toBe(false);
  });

  it("writes a pending reconciliation at once after opening, without an edit", async () => {
    const challenge = testChallenge("c1", { sc_001: 0 }, { reconciliationPending: true });
    store.getState().open(graphWith({ challenges: testCollection(challenge) }));
    expect(store.getState().saveStatus).toBe("unsaved");
    await store.getState().flush();
    expect(fake.paths()).toEqual([`journal(${challengesPath})`, session]);
    expect(JSON.parse(fake.calls[0]!.contents[0]!).challenges.c1.reconciliationPending).toBe(false);
  });

  it("shows a failure, keeps every mark, and a later save writes everything and clears the banner", async () => {
    store.getState().open(graphWith());
    store.getState().updateChapter("ch_001", { title: "Renamed" });
    store.getState().updateContent("sc_001", doc("one"));
    fake.failures.set(scenePath, "Could not replace project file: No space left on device (os error 28)");
    expect(await store.getState().flush()).toBe(false);
    expect(store.getState()).toMatchObject({
      saveStatus: "failed",
      error: "Save failed: Could not replace project file: No space left on device (os error 28)",
    });
    expect([...store.getState().dirtyChapters]).toEqual(["ch_001"]);
    expect([...store.getState().dirtyScenes]).toEqual(["sc_001"]);
    fake.failures.clear();
    fake.calls.length = 0;
    expect(await store.getState().flush()).toBe(true);
    expect(fake.paths()).toEqual(["manuscript/chapters/chapter-ch_001.json", scenePath, session]);
    expect(store.getState()).toMatchObject({ saveStatus: "saved", error: null });
    expect(statuses).toEqual(["saved", "unsaved", "saving", "failed", "saving", "saved"]);
  });

  it("leaves a banner that is not a save failure in place", async () => {
    store.getState().open(graphWith());
    store.getState().setError("Open failed: elsewhere");
    store.getState().updateSession({ navigatorWidth: 300 });
    await store.getState().flush();
    expect(store.getState().error).toBe("Open failed: elsewhere");
  });

  it("keeps a change made during the save dirty, and the next save writes it", async () => {
    store.getState().open(graphWith());
    store.getState().updateContent("sc_001", doc("one"));
    fake.hold();
    const saving = store.getState().flush();
    await Promise.resolve();
    store.getState().updateContent("sc_001", doc("one two"));
    fake.release();
    expect(await saving).toBe(true);
    expect(store.getState().saveStatus).toBe("unsaved");
    expect([...store.getState().dirtyScenes]).toEqual(["sc_001"]);
    await store.getState().flush();
    expect(JSON.parse(fake.calls.at(-2)!.contents[0]!).statistics.wordCount).toBe(2);
    expect(store.getState().saveStatus).toBe("saved");
  });

  it("runs one save at a time: requests during a save share one follow-up save", async () => {
    store.getState().open(graphWith());
    store.getState().updateContent("sc_001", doc("one"));
    fake.hold();
    const first = store.getState().flush();
    await Promise.resolve();
    store.getState().updateChapter("ch_001", { title: "Later" });
    const second = store.getState().flush();
    const third = store.getState().flush();
    expect(third).toBe(second);
    expect(fake.paths()).toEqual([scenePath]);
    fake.release();
    expect(await Promise.all([first, second, third])).toEqual([true, true, true]);
    expect(fake.maxInFlight()).toBe(1);
    expect(fake.paths()).toEqual([scenePath, session, "manuscript/chapters/chapter-ch_001.json", session]);
    expect(store.getState().saveStatus).toBe("saved");
  });

  it("lets a later success decide the status after an earlier failure", async () => {
    store.getState().open(graphWith());
    store.getState().updateContent("sc_001", doc("one"));
    fake.failures.set(scenePath, "disk gone");
    fake.hold();
    const first = store.getState().flush();
    await Promise.resolve();
    const second = store.getState().flush();
    fake.failures.clear();
    fake.release();
    expect(await first).toBe(false);
    expect(await second).toBe(true);
    expect(store.getState()).toMatchObject({ saveStatus: "saved", error: null });
  });

  it("changes nothing when the project was closed during the save", async () => {
    store.getState().open(graphWith());
    store.getState().updateContent("sc_001", doc("one"));
    fake.hold();
    const saving = store.getState().flush();
    await Promise.resolve();
    store.getState().close();
    fake.release();
    expect(await saving).toBe(true);
    expect(store.getState()).toMatchObject({ graph: null, saveStatus: "idle" });
  });
});

describe("a failed save after its project was closed", () => {
  it.each([
    ["closed", () => store.getState().close(), { graph: null, saveStatus: "idle", error: null }],
    ["reopened", () => store.getState().open(graphWith()), { saveStatus: "saved", error: null }],
  ])("leaves the project now shown alone when it was %s meanwhile", async (_name, meanwhile, shown) => {
    store.getState().open(graphWith());
    store.getState().updateContent("sc_001", doc("one"));
    fake.failures.set(scenePath, "disk gone");
    fake.hold();
    const saving = store.getState().flush();
    await Promise.resolve();
    meanwhile();
    fake.release();
    expect(await saving).toBe(false);
    expect(store.getState()).toMatchObject(shown);
  });
});

describe("saving until nothing is dirty", () => {
  /** Types `text` into the scene while the next save is held, then lets it go on. */
  async function typeDuringSave(text: string) {
    fake.hold();
    await Promise.resolve();
    store.getState().updateContent("sc_001", doc(text));
    fake.release();
  }

  it("writes a change made during the save as well, and answers null once clean", async () => {
    store.getState().open(graphWith());
    store.getState().updateContent("sc_001", doc("one"));
    const clean = store.getState().saveUntilClean();
    await typeDuringSave("one two");
    expect(await clean).toBeNull();
    expect(JSON.parse(fake.calls.filter((c) => c.paths[0] === scenePath).at(-1)!.contents[0]!).statistics.wordCount).toBe(2);
    expect(store.getState().saveStatus).toBe("saved");
  });

  it("answers null at once when nothing is dirty or nothing is open", async () => {
    expect(await store.getState().saveUntilClean()).toBeNull();
    store.getState().open(graphWith());
    expect(await store.getState().saveUntilClean()).toBeNull();
    expect(fake.calls).toEqual([]);
  });

  it("answers the banner's text when a save fails", async () => {
    store.getState().open(graphWith());
    store.getState().updateContent("sc_001", doc("one"));
    fake.failures.set(scenePath, "disk gone");
    expect(await store.getState().saveUntilClean()).toBe("Save failed: disk gone");
  });

  describe("with a time limit", () => {
    beforeEach(() => vi.useFakeTimers());
    afterEach(() => vi.useRealTimers());

    it("counts a save without an answer as failed and shows why", async () => {
      store.getState().open(graphWith());
      store.getState().updateContent("sc_001", doc("one"));
      fake.hold();
      const clean = store.getState().saveUntilClean(10_000);
      await vi.advanceTimersByTimeAsync(9_999);
      expect(store.getState().saveStatus).toBe("saving");
      await vi.advanceTimersByTimeAsync(1);
      expect(await clean).toBe("Save failed: The save did not finish within 10 seconds");
      expect(store.getState()).toMatchObject({ saveStatus: "failed", error: "Save failed: The save did not finish within 10 seconds" });
      fake.release();
      await vi.advanceTimersByTimeAsync(0);
      expect(store.getState()).toMatchObject({ saveStatus: "saved", error: null }); // the late answer still counts
    });
  });
});

describe("an editor's change not reported yet", () => {
  it.each<[string, (s: ReturnType<typeof store.getState>) => unknown]>([
    ["a save", (s) => s.flush()],
    ["saving until clean", (s) => s.saveUntilClean()],
    ["another change", (s) => s.updateChapter("ch_001", { title: "Renamed" })],
    ["holding the editors", (s) => s.holdEdits()],
    ["a new graph", (s) => s.setGraph(s.graph!)],
  ])("comes in before %s", async (_name, action) => {
    store.getState().open(graphWith());
    let waiting = true;
    const release = holdPendingEdit(() => {
      if (!waiting) return;
      waiting = false;
      store.getState().updateContent("sc_001", doc("typed just now"));
    });
    const seen: string[] = [];
    const unsubscribe = store.subscribe((state, previous) => {
      if (state.graph !== previous.graph) seen.push(JSON.stringify(state.graph?.scenes.get("sc_001")?.content));
    });
    try {
      await action(store.getState());
    } finally {
      release();
      unsubscribe();
    }
    expect(seen[0]).toContain("typed just now");
    if (fake.calls.length > 0) expect(fake.calls[0]!.contents[0]).toContain("typed just now");
  });
});

describe("closing the window", () => {
  let questions: string[];
  let answer: () => Promise<boolean>;
  const ask = (question: string) => {
    questions.push(question);
    return answer();
  };
  beforeEach(() => {
    questions = [];
    answer = async () => true;
  });

  it("closes without a question once everything, also what was typed meanwhile, is written", async () => {
    store.getState().open(graphWith());
    store.getState().updateContent("sc_001", doc("one"));
    fake.hold();
    const closing = decideWindowClose(store, ask);
    await Promise.resolve();
    expect(store.getState().editsHeld).toBe(true);
    store.getState().updateContent("sc_001", doc("one two three"));
    fake.release();
    expect(await closing).toBe(true);
    expect(store.getState().editsHeld).toBe(false);
    expect(questions).toEqual([]);
    expect(store.getState().saveStatus).toBe("saved");
    expect(fake.calls.at(-2)!.contents[0]).toContain("one two three");
  });

  it.each([
    ["yes closes", async () => true, true],
    ["no stays", async () => false, false],
    ["a question that cannot be shown stays", () => Promise.reject("dialog gone"), false],
  ])("after a failed save asks with the failure's text: %s", async (_name, given, closes) => {
    answer = given;
    store.getState().open(graphWith());
    store.getState().updateContent("sc_001", doc("one"));
    fake.failures.set(scenePath, "Could not replace project file: No space left on device (os error 28)");
    expect(await decideWindowClose(store, ask)).toBe(closes);
    expect(questions).toEqual([
      "Save failed: Could not replace project file: No space left on device (os error 28)\n\nQuit without saving? The changes that could not be saved will be lost.",
    ]);
    expect(store.getState()).toMatchObject({ saveStatus: "failed", error: expect.stringMatching(/^Save failed: /), editsHeld: false });
  });
});

describe("holding the editors", () => {
  it("holds until every hold is released, each release counting once", () => {
    const first = store.getState().holdEdits();
    const second = store.getState().holdEdits();
    first();
    first();
    expect(store.getState().editsHeld).toBe(true);
    second();
    expect(store.getState().editsHeld).toBe(false);
  });
});

describe("the project store's operations", () => {
  it("does nothing while no project is open", () => {
    store.getState().updateSession({ navigatorWidth: 300 });
    store.getState().updateContent("sc_001", doc("x"));
    expect(store.getState()).toMatchObject({ graph: null, saveStatus: "idle", dirtySession: false });
  });

  it("updates a scene's statistics from its document and ignores an unknown scene", () => {
    store.getState().open(graphWith());
    const before = store.getState().graph;
    store.getState().updateScene("sc_404", { title: "x" });
    expect(store.getState().graph).toBe(before);
    expect(store.getState().saveStatus).toBe("saved");
    const document = doc("well-known words");
    store.getState().updateContent("sc_001", document);
    expect(store.getState().graph!.scenes.get("sc_001")!.statistics).toEqual({
      wordCount: 2,
      characterCount: JSON.stringify(document).length,
    });
  });

  it.each([
    ["completed", { status: "completed" as const }],
    ["abandoned", { status: "abandoned" as const }],
    ["frozen", { tokenizerStatus: "migration-required" as const }],
  ])("does not recount a %s challenge while typing", (_name, overrides) => {
    const collection = testCollection(testChallenge("c1", { sc_001: 7 }, overrides));
    store.getState().open(graphWith({ challenges: collection }));
    store.getState().updateContent("sc_001", doc("one"));
    expect(store.getState().graph!.challenges).toBe(collection);
    expect(store.getState().dirtyChallenges).toBe(false);
  });

  it("switches to a known scene and saves; refuses an unknown one", async () => {
    store.getState().open(graphWith());
    expect(await store.getState().switchScene("sc_404")).toBe(false);
    expect(store.getState().saveStatus).toBe("saved");
    expect(await store.getState().switchScene("sc_001")).toBe(true);
    expect(fake.paths()).toEqual([session]);
    expect(JSON.parse(fake.calls[0]!.contents[0]!).activeSceneId).toBe("sc_001");
  });

  it("replaces the graph without marks when asked to", () => {
    store.getState().open(graphWith());
    store.getState().updateSession({ navigatorWidth: 300 });
    store.getState().setGraph(graphWith(), false);
    expect(store.getState()).toMatchObject({ saveStatus: "saved", dirtySession: false });
  });
});
