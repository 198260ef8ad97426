// Put into a blank page by editor.test.mjs and scripts/bench-typing: the scene editor
// alone, held by a small owner that keeps its document as the project store would,
// and a bare tiptap editor for the typing benchmark's baseline.
import "../src/styles";
import { installLatencyProbe } from "./latencyProbe";
import { Editor } from "@tiptap/core";
import { StarterKit } from "@tiptap/starter-kit";
import { useState } from "react";
import { createRoot, type Root } from "react-dom/client";
import { flushSync } from "react-dom";
import type { RichTextNode } from "../src/document";
import { SceneEditor, type ImportedFontChoice, type SceneCounts } from "../src/workspace/editor";
import { kSceneEditorCoreExtensions } from "../src/workspace/editor/sceneEditorExtensions";

interface MountOptions {
  paragraphFocus?: boolean;
  handwritingFont?: ImportedFontChoice;
}

const log = {
  changes: [] as Array<{ document: RichTextNode; counts: SceneCounts }>,
  selections: [] as string[],
};

let owner: { setContent(document: RichTextNode): void; setParagraphFocus(on: boolean): void } | null = null;
let root: Root | null = null;
let bare: Editor | null = null;

function Owner({ initial, options }: { initial: RichTextNode; options: MountOptions }) {
  const [content, setContent] = useState(initial);
  const [paragraphFocus, setParagraphFocus] = useState(options.paragraphFocus ?? false);
  owner = { setContent, setParagraphFocus };
  return (
    <SceneEditor
      content={content}
      paragraphFocus={paragraphFocus}
      handwritingFont={options.handwritingFont}
      onChange={(document, counts) => {
        log.changes.push({ document, counts });
        setContent(document);
      }}
      onSelectionText={(text) => log.selections.push(text)}
    />
  );
}

function freshHost(): HTMLElement {
  root?.unmount();
  root = null;
  bare?.destroy();
  bare = null;
  const host = document.createElement("div");
  host.style.height = "100vh";
  document.body.replaceChildren(host);
  return host;
}

/** The editable root of whichever editor is mounted. */
function editable(): (HTMLElement & { editor?: Editor }) | null {
  return document.querySelector(".ProseMirror");
}

const editorPage = {
  mount(content: RichTextNode, options: MountOptions = {}) {
    root = createRoot(freshHost());
    flushSync(() => root!.render(<Owner initial={content} options={options} />));
    editorPage.clearLog();
  },
  /** tiptap's starter set alone, with the framework set up as the scene editor sets it: the same editing work, nothing of ours. */
  mountBare(content: RichTextNode) {
    const element = freshHost();
    bare = new Editor({
      element,
      extensions: [StarterKit.configure({ link: { autolink: false } })],
      enableCoreExtensions: kSceneEditorCoreExtensions,
      content,
    });
  },
  setContent(content: RichTextNode) {
    flushSync(() => owner!.setContent(content));
  },
  setParagraphFocus(on: boolean) {
    flushSync(() => owner!.setParagraphFocus(on));
  },
  /** The editor's own document, for checks that are not about reporting. */
  document: () => editable()?.editor?.getJSON() ?? null,
  /** Puts the caret at "start" or "end" of the document, as a click there would. */
  focus: (where: "start" | "end") => void editable()?.editor?.commands.focus(where),
  log: () => log,
  clearLog() {
    log.changes = [];
    log.selections = [];
  },
  installLatencyProbe,
};

(window as unknown as { __vwEditor: typeof editorPage }).__vwEditor = editorPage;
