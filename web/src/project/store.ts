// The open project in memory: the graph, what changed since it was written, the save
// status and the failure banner's text. Every change to a project record goes through
// an action here; `flush` writes what changed. Each action and each save first takes
// the changes an editor shows but has not reported yet, so that it works on the
// project as the writer sees it.
import { create } from "zustand";
import type { BookSettings, LayoutOverrides, Marginalia } from "../book";
import { recountSceneUnits, type ChallengeCollection } from "../challenges";
import { errorText } from "../app";
import type { MediaIndex } from "../media";
import { countSceneWords, documentJsonLength, takePendingEdits, type RichTextNode } from "../document";
import { newId, nowTimestamp } from "../records";
import type { Chapter } from "./chapter";
import { allMarks, cleanMarks, isAnyDirty, marksAfterSave, marksOf, type DirtyMarks, type PartMark } from "./dirtyMarks";
import type { WorldIndex } from "../world";
import type { HeldRecord, ProjectGraph } from "./graph";
import type { ProjectManifest } from "./manifest";
import { withEntry } from "./overlayMap";
import { countProjectWords, projectWordsAfter } from "./projectWords";
import { nativeSaveCommands, saveDirtyParts, type SaveCommands } from "./saveDirtyParts";
import type { Scene, SceneStatistics } from "./scene";
import type { Session } from "./session";

export const kSaveStatuses = ["idle", "unsaved", "saving", "saved", "failed"] as const;
export type SaveStatus = (typeof kSaveStatuses)[number];

/** The prefix of the banner a failed save shows; a later successful save clears it. */
export const kSaveFailedPrefix = "Save failed: ";

export type ProjectStoreState = DirtyMarks & {
  graph: ProjectGraph | null;
  saveStatus: SaveStatus;
  /** The failure banner's text. */
  error: string | null;
  /** True while a save must catch everything before the project is replaced or the window closes: editors take no input. */
  editsHeld: boolean;
  /** The stored word counts summed over the manuscript order, kept in step with every change of the graph; 0 without a project. */
  projectWords: number;

  /** Takes a loaded graph; "unsaved" at once when a reconciliation is waiting to be written. */
  open(graph: ProjectGraph): void;
  /** No project; the marks stay until the next `open`. */
  close(): void;
  setError(text: string | null): void;
  /** Merges `patch` into the scene, stamps `updatedAt`; nothing for an unknown id. */
  updateScene(id: string, patch: Partial<Scene>): void;
  /**
   * The scene's document with its statistics, and the recount of the challenges holding
   * it. `statistics` are the document's own when the caller has counted them already
   * (the editor counts every document it reports); else they are counted here.
   */
  updateContent(sceneId: string, document: RichTextNode, statistics?: SceneStatistics): void;
  updateChapter(id: string, patch: Partial<Chapter>): void;
  updateSession(patch: Partial<Session>): void;
  /** A top-level merge: a patch of `metadata` or `identity` replaces that whole object. */
  updateManifest(patch: Partial<ProjectManifest>): void;
  /** Replaces the whole media index. */
  updateMedia(index: MediaIndex): void;
  /** The layout record; its repair records and `migration` are the current ones, carried along. */
  updateLayouts(record: LayoutOverrides): void;
  updateWorldIndex(index: WorldIndex): void;
  updateBookSettings(record: BookSettings): void;
  updateMarginalia(record: Marginalia): void;
  updateArchive(record: HeldRecord): void;
  updateAtlas(record: HeldRecord): void;
  updateTimeline(record: HeldRecord): void;
  updateChallenges(collection: ChallengeCollection): void;
  /** Replaces the graph; with `markAll` every part is dirty ("unsaved"), without it none ("saved"). */
  setGraph(graph: ProjectGraph, markAll?: boolean): void;
  /**
   * Writes what changed. Resolves true when nothing needed writing or the save
   * succeeded, false after a failure (status "failed", banner "Save failed: …").
   * Never rejects. Saves never overlap: called during a save, it waits for it and
   * then saves once more whatever is still dirty.
   */
  flush(): Promise<boolean>;
  /**
   * Saves again and again until nothing is dirty, so that a change made while a save
   * runs is written too. Resolves null once clean (at once when nothing is dirty or no
   * project is open), or the banner's "Save failed: …" text after a failed save. A
   * save that gives no answer within `timeoutMs` counts as failed with
   * "Save failed: The save did not finish within {n} seconds". Never rejects.
   */
  saveUntilClean(timeoutMs?: number): Promise<string | null>;
  /** Holds the editors read-only (`editsHeld`) until every hold taken is released by the function returned. */
  holdEdits(): () => void;
  /** Makes `id` the active scene and saves; false (and no change) for an unknown scene. */
  switchScene(id: string): Promise<boolean>;
  newId: typeof newId;
};

type WholePart = "media" | "bookSettings" | "marginalia" | "archive" | "atlas" | "timeline";

function withId(ids: ReadonlySet<string>, id: string): ReadonlySet<string> {
  return ids.has(id) ? ids : new Set(ids).add(id);
}

/** A project store over `commands`; the page uses the one `useProjectStore`. */
export function createProjectStore(commands: SaveCommands = nativeSaveCommands) {
  return create<ProjectStoreState>()((set, get) => {
    /** Applies `change` to the open graph and marks the result; nothing without a project. */
    const update = (change: (graph: ProjectGraph, state: ProjectStoreState) => Partial<ProjectStoreState> | null) => {
      takePendingEdits();
      const state = get();
      if (state.graph === null) return;
      const next = change(state.graph, state);
      if (next === null) return;
      // A scene's change brings its own word total; any other change of the graph is reckoned here.
      const projectWords = next.projectWords ?? projectWordsAfter(state.graph, state.projectWords, next.graph ?? state.graph);
      set({ ...next, projectWords, saveStatus: "unsaved" });
    };
    const replacePart =
      <P extends WholePart>(part: P, mark: PartMark) =>
      (record: ProjectGraph[P]) =>
        update((graph) => ({ graph: { ...graph, [part]: record }, [mark]: true }));

    const sceneChange = (graph: ProjectGraph, state: ProjectStoreState, id: string, patch: Partial<Scene>) => {
      const scene = graph.scenes.get(id);
      if (scene === undefined) return null;
      const updated: Scene = { ...scene, ...patch, updatedAt: nowTimestamp() };
      const next = { ...graph, scenes: withEntry(graph.scenes, id, updated) };
      return {
        graph: next,
        dirtyScenes: withId(state.dirtyScenes, id),
        projectWords: projectWordsAfter(graph, state.projectWords, next, id),
      };
    };

    // Counts openings and closings, so that a save finishing after its project was
    // closed (even when the same folder was opened again) touches nothing shown now.
    let opening = 0;

    async function saveOnce(): Promise<boolean> {
      takePendingEdits();
      const state = get();
      if (state.graph === null || !isAnyDirty(state)) return true;
      set({ saveStatus: "saving" });
      const written = state.graph;
      const before = marksOf(state);
      const savedOpening = opening;
      try {
        const collection = await saveDirtyParts(written, { ...before, dirtySession: true }, commands);
        const now = get();
        if (opening !== savedOpening || now.graph === null) return true;
        const marks = marksAfterSave(written, before, now.graph, marksOf(now));
        const graph =
          collection !== undefined && now.graph.challenges === written.challenges
            ? { ...now.graph, challenges: collection }
            : now.graph;
        set({
          ...marks,
          graph,
          saveStatus: isAnyDirty(marks) ? "unsaved" : "saved",
          ...(now.error?.startsWith(kSaveFailedPrefix) ? { error: null } : {}),
        });
        return true;
      } catch (cause) {
        if (opening === savedOpening) set({ saveStatus: "failed", error: kSaveFailedPrefix + errorText(cause) });
        return false;
      }
    }

    // One save at a time: a request during a save shares one follow-up save.
    let running: Promise<boolean> | null = null;
    let followUp: Promise<boolean> | null = null;
    function flush(): Promise<boolean> {
      if (running === null) {
        running = saveOnce().finally(() => {
          running = null;
        });
        return running;
      }
      followUp ??= running.then(() => {
        followUp = null;
        return flush();
      });
      return followUp;
    }

    /** A failure text after `ms` without an answer; `cancel` stops the clock. */
    function deadline(ms: number) {
      let timer: ReturnType<typeof setTimeout> | undefined;
      const expired = new Promise<string>((resolve) => {
        timer = setTimeout(() => resolve(`${kSaveFailedPrefix}The save did not finish within ${ms / 1000} seconds`), ms);
      });
      return { expired, cancel: () => clearTimeout(timer) };
    }

    async function saveUntilClean(timeoutMs?: number): Promise<string | null> {
      for (;;) {
        takePendingEdits();
        const state = get();
        if (state.graph === null || !isAnyDirty(state)) return null;
        let answered = false;
        const savedOpening = opening;
        // A failure of a project closed meanwhile is none of the open one's: go round again.
        const saved = flush().then((ok) => {
          answered = true;
          return ok || opening !== savedOpening ? null : (get().error ?? "");
        });
        const clock = timeoutMs === undefined ? null : deadline(timeoutMs);
        const failure = await (clock === null ? saved : Promise.race([saved, clock.expired]));
        clock?.cancel();
        if (failure === null) continue;
        // A save still under way when time ran out: the banner says why nothing closed.
        if (!answered) set({ saveStatus: "failed", error: failure });
        return failure;
      }
    }

    let holds = 0;
    function holdEdits(): () => void {
      takePendingEdits();
      holds++;
      set({ editsHeld: true });
      let released = false;
      return () => {
        if (released) return;
        released = true;
        holds--;
        set({ editsHeld: holds > 0 });
      };
    }

    return {
      graph: null,
      saveStatus: "idle",
      error: null,
      editsHeld: false,
      projectWords: 0,
      ...cleanMarks(),

      open(graph) {
        takePendingEdits();
        const pending = Object.values(graph.challenges?.challenges ?? {}).some((c) => c.reconciliationPending === true);
        opening++;
        set({
          ...cleanMarks(),
          graph,
          projectWords: countProjectWords(graph),
          error: null,
          dirtyChallenges: pending,
          saveStatus: pending ? "unsaved" : "saved",
        });
      },
      close() {
        takePendingEdits();
        opening++;
        set({ graph: null, projectWords: 0, saveStatus: "idle", error: null });
      },
      setError(text) {
        set({ error: text });
      },
      updateScene(id, patch) {
        update((graph, state) => sceneChange(graph, state, id, patch));
      },
      updateContent(sceneId, document, counted) {
        update((graph, state) => {
          const statistics = counted ?? { wordCount: countSceneWords(document), characterCount: documentJsonLength(document) };
          const changed = sceneChange(graph, state, sceneId, { content: document, statistics });
          if (changed === null) return null;
          const collection = graph.challenges;
          const recounted = collection && recountSceneUnits(collection, sceneId, document, nowTimestamp());
          if (recounted === undefined || recounted === collection) return changed;
          return { ...changed, graph: { ...changed.graph, challenges: recounted }, dirtyChallenges: true };
        });
      },
      updateChapter(id, patch) {
        update((graph, state) => {
          const chapter = graph.chapters.get(id);
          if (chapter === undefined) return null;
          const updated: Chapter = { ...chapter, ...patch, updatedAt: nowTimestamp() };
          return {
            graph: { ...graph, chapters: withEntry(graph.chapters, id, updated) },
            dirtyChapters: withId(state.dirtyChapters, id),
          };
        });
      },
      updateSession(patch) {
        update((graph) => ({ graph: { ...graph, session: { ...graph.session, ...patch } }, dirtySession: true }));
      },
      updateManifest(patch) {
        update((graph) => ({ graph: { ...graph, manifest: { ...graph.manifest, ...patch } }, dirtyManifest: true }));
      },
      updateMedia: replacePart("media", "dirtyMedia"),
      updateLayouts(record) {
        update((graph) => {
          // No view edits these two: what the opening read goes along with every change.
          const { repairRecords, migration } = graph.layouts;
          const { migration: _given, ...rest } = record;
          const layouts: LayoutOverrides = { ...rest, repairRecords, ...(migration === undefined ? {} : { migration }) };
          return { graph: { ...graph, layouts }, dirtyLayouts: true };
        });
      },
      updateWorldIndex(index) {
        update((graph) => ({ graph: { ...graph, worldIndex: index }, dirtyWorldIndex: true }));
      },
      updateBookSettings: replacePart("bookSettings", "dirtyBookSettings"),
      updateMarginalia: replacePart("marginalia", "dirtyMarginalia"),
      updateArchive: replacePart("archive", "dirtyArchive"),
      updateAtlas: replacePart("atlas", "dirtyAtlas"),
      updateTimeline: replacePart("timeline", "dirtyTimeline"),
      updateChallenges(collection) {
        update((graph) => ({ graph: { ...graph, challenges: collection }, dirtyChallenges: true }));
      },
      setGraph(graph, markAll = true) {
        takePendingEdits();
        const projectWords = projectWordsAfter(get().graph, get().projectWords, graph);
        set(
          markAll
            ? { ...allMarks(graph), graph, projectWords, saveStatus: "unsaved" }
            : { ...cleanMarks(), graph, projectWords, saveStatus: "saved" },
        );
      },
      flush,
      saveUntilClean,
      holdEdits,
      async switchScene(id) {
        const graph = get().graph;
        if (graph === null || !graph.scenes.has(id)) return false;
        get().updateSession({ activeSceneId: id });
        await flush();
        return true;
      },
      newId,
    };
  });
}

/** The page's one project store. */
export const useProjectStore = createProjectStore();
export type ProjectStore = typeof useProjectStore;
