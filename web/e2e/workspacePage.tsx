// Put into a page of its own by renders.test.mjs and scripts/bench-typing: the workspace
// shell over the product's project store, opened on a long novel held in memory
// (nothing is saved: no autosave runs here), and a bare tiptap editor for the typing
// benchmark's baseline.
// First of all, so that React finds it as it loads.
import { takeRendered } from "./commitObserver";
import "../src/styles";
import { installLatencyProbe } from "./latencyProbe";
import { Editor } from "@tiptap/core";
import { StarterKit } from "@tiptap/starter-kit";
import { createRoot, type Root } from "react-dom/client";
import { flushSync } from "react-dom";
import type { RichTextNode } from "../src/document";
import {
  newChapter,
  newProjectGraph,
  newScene,
  selectActiveSceneId,
  useProjectStore,
  wordTotals,
  type ProjectGraph,
} from "../src/project";
import { WorkspaceShell } from "../src/workspace/shell";

const kAt = "2026-01-01T00:00:00.000Z";

function paragraphs(count: number, words: number): RichTextNode {
  const sentence = "The lantern swung in the well-known dark and nobody's boots made a sound on the stones.".split(" ");
  const text = Array.from({ length: words }, (_, i) => sentence[i % sentence.length]).join(" ");
  return { type: "doc", content: Array.from({ length: count }, () => ({ type: "paragraph", content: [{ type: "text", text }] })) };
}

/**
 * `chapters` chapters of `scenes` scenes each, all expanded, every scene 300 words
 * but the first, which holds `active` and is the active scene.
 */
function novel(chapters: number, scenes: number, active: RichTextNode): ProjectGraph {
  const base = newProjectGraph("/novel", "A Long Novel");
  const chapterRecords = Array.from({ length: chapters }, (_, c) =>
    newChapter(
      `ch_${c}`,
      `Chapter ${c + 1}`,
      Array.from({ length: scenes }, (_, s) => `sc_${c}_${s}`),
      kAt,
    ),
  );
  const small = paragraphs(3, 100);
  const sceneRecords = chapterRecords.flatMap((chapter) =>
    chapter.sceneOrder.map((id, s) => ({
      ...newScene(id, chapter.id, `Scene ${s + 1} of ${chapter.title}`, kAt),
      content: id === "sc_0_0" ? active : small,
      statistics: { wordCount: id === "sc_0_0" ? 20_000 : 300, characterCount: 0 },
    })),
  );
  return {
    ...base,
    manifest: { ...base.manifest, manuscript: { chapterOrder: chapterRecords.map((c) => c.id), looseSceneOrder: [] } },
    chapters: new Map(chapterRecords.map((chapter) => [chapter.id, chapter])),
    scenes: new Map(sceneRecords.map((scene) => [scene.id, scene])),
    session: { ...base.session, activeSceneId: "sc_0_0", expandedChapterIds: chapterRecords.map((c) => c.id) },
  };
}

const noop = () => {};

// As the root component holds it: only the active scene's id decides what is shown.
function Workspace() {
  const sceneId = useProjectStore(selectActiveSceneId);
  if (sceneId === undefined) return null;
  return <WorkspaceShell sceneId={sceneId} onNew={noop} onOpen={noop} onEnterStudy={noop} onClose={noop} />;
}

let root: Root | null = null;
let bare: Editor | null = null;

function freshHost(): HTMLElement {
  root?.unmount();
  root = null;
  bare?.destroy();
  bare = null;
  useProjectStore.getState().close();
  const host = document.createElement("div");
  host.style.height = "100vh";
  document.body.replaceChildren(host);
  return host;
}

const workspacePage = {
  /** The shell over a novel of `chapters` x `scenes` whose active scene holds `active`. */
  mount(active: RichTextNode, chapters = 100, scenes = 6) {
    const host = freshHost();
    useProjectStore.getState().open(novel(chapters, scenes, active));
    root = createRoot(host);
    flushSync(() => root!.render(<Workspace />));
  },
  mountBare(content: RichTextNode) {
    bare = new Editor({ element: freshHost(), extensions: [StarterKit], content });
  },
  /** Puts the caret at the end of the mounted editor's document. */
  focusEnd() {
    (document.querySelector(".ProseMirror") as (HTMLElement & { editor?: Editor }) | null)?.editor?.commands.focus("end");
  },
  /** The components rendered since the last call, in commit order. */
  takeRendered,
  /** The store's running word total beside the sum of every scene's stored count over the manuscript. */
  projectWords() {
    const { graph, projectWords } = useProjectStore.getState();
    return { running: projectWords, summed: graph === null ? 0 : wordTotals(graph).projectWords };
  },
  /** The active scene's document in the store, as JSON text. */
  activeContent() {
    const { graph } = useProjectStore.getState();
    const id = graph?.session.activeSceneId;
    return JSON.stringify(id === undefined ? null : graph?.scenes.get(id)?.content);
  },
  /** Replaces the active scene's document in the store, as a change from elsewhere than its editor would. */
  replaceActiveContent(content: RichTextNode) {
    const id = useProjectStore.getState().graph?.session.activeSceneId;
    if (id !== undefined) flushSync(() => useProjectStore.getState().updateContent(id, content));
  },
  /** The session's active scene, as choosing a row makes it (without the save that follows). */
  chooseScene(id: string) {
    flushSync(() => useProjectStore.getState().updateSession({ activeSceneId: id }));
  },
  renameScene(id: string, title: string) {
    flushSync(() => useProjectStore.getState().updateScene(id, { title }));
  },
  installLatencyProbe,
};

(window as unknown as { __vwWorkspace: typeof workspacePage }).__vwWorkspace = workspacePage;
