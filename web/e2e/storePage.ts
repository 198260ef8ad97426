// Put into the test host's page by the store's browser tests: the product's project
// store with its autosave and Ctrl+S, the real loader and command wrappers, and a
// stand-in for typing (the editor comes later) that sets the active scene's text.
import { createProjectOnDisk, installSaveShortcut, loadProject, startAutosave, useProjectStore } from "../src/project";
import type { Autosave } from "../src/project";
import type { RichTextNode } from "../src/document";

const store = useProjectStore;
let autosave: Autosave | null = null;
let removeShortcut: (() => void) | null = null;
let text = "";
const statuses: Array<{ status: string; at: number }> = [];
store.subscribe((state, previous) => {
  if (state.saveStatus !== previous.saveStatus) statuses.push({ status: state.saveStatus, at: performance.now() });
});

function paragraphDocument(value: string): RichTextNode {
  return { type: "doc", content: [{ type: "paragraph", content: [{ type: "text", text: value }] }] };
}

/** The text of a scene written by `typeText`: its first paragraph's. */
function firstParagraphText(document: RichTextNode): string {
  const paragraph = document.content?.[0];
  return paragraph?.content?.[0]?.text ?? "";
}

function activeSceneId(): string {
  const graph = store.getState().graph;
  if (graph === null) throw new Error("no project is open");
  return graph.session.activeSceneId ?? [...graph.scenes.keys()][0]!;
}

function typeText(more: string): number {
  text += more;
  store.getState().updateContent(activeSceneId(), paragraphDocument(text));
  return performance.now();
}

async function settle<T>(work: () => Promise<T> | T) {
  try {
    return { ok: true, value: await work() };
  } catch (failure) {
    return { ok: false, value: failure instanceof Error ? failure.message : String(failure) };
  }
}

// The edit stream of the kill test: a word per tick, each followed by a save request.
// `completed` is the most words a save that succeeded is known to have written.
const stream = { running: false, words: 0, completed: 0 };

async function runStream(tickMs: number) {
  while (stream.running) {
    stream.words += 1;
    typeText(` w${stream.words}`);
    const words = stream.words;
    void store.getState().flush().then((saved) => {
      if (saved) stream.completed = Math.max(stream.completed, words);
    });
    await new Promise((resolve) => setTimeout(resolve, tickMs));
  }
}

const page = {
  create: (root: string, title: string) => settle(async () => (await createProjectOnDisk(root, title)).root),
  /** Opens the project into the store and starts autosave and Ctrl+S (once per page). */
  open: (root: string) =>
    settle(async () => {
      const load = await loadProject(root);
      store.getState().open(load.graph);
      const scene = load.graph.scenes.get(activeSceneId())!;
      text = firstParagraphText(scene.content);
      stream.words = scene.statistics.wordCount;
      stream.completed = stream.words;
      autosave ??= startAutosave(store);
      removeShortcut ??= installSaveShortcut(window, store);
      return { challengeLoadWarning: load.challengeLoadWarning ?? null, saveStatus: store.getState().saveStatus };
    }),
  /** Stops the autosave timer, so that only an explicit save can write. */
  stopAutosave: () => {
    autosave?.stop();
    autosave = null;
  },
  type: (more: string) => typeText(more),
  flush: () => store.getState().flush(),
  state: () => {
    const state = store.getState();
    return {
      saveStatus: state.saveStatus,
      error: state.error,
      dirtyScenes: [...state.dirtyScenes],
      dirtyChallenges: state.dirtyChallenges,
      dirtySession: state.dirtySession,
    };
  },
  statuses: () => statuses,
  startStream: (tickMs: number) => {
    stream.running = true;
    void runStream(tickMs);
  },
  stopStream: () => {
    stream.running = false;
    return { words: stream.words, completed: stream.completed };
  },
  streamState: () => ({ words: stream.words, completed: stream.completed }),
};

(window as unknown as { __vwStore: typeof page }).__vwStore = page;
