// The main view under the mode tabs, by the session's workspace mode. Views that a
// later build brings keep their place in the frame with a plain notice.
import { memo, type CSSProperties } from "react";
import { useProjectStore, type ProjectGraph, type Scene, type WorkspaceMode } from "../../project";
import { SceneEditor, type ImportedFontChoice, type SceneCounts } from "../editor";
import { HandwritingFontSection } from "../imports";
import type { RichTextNode } from "../../document";
import { NotAvailableYet } from "../placeholder";
import { ExportWorkspace } from "../../export";

type Props = {
  graph: ProjectGraph;
  scene: Scene;
  paragraphFocus: boolean;
  handwritingFont: ImportedFontChoice | null;
  selectionText: string;
  onContent(sceneId: string, document: RichTextNode, counts: SceneCounts): void;
  onSelectionText(text: string): void;
  onMode(mode: WorkspaceMode): void;
};

const kLaterViews: Partial<Record<WorkspaceMode, string>> = {
  challenge: "The 50K Challenge workspace",
  timeline: "The timeline",
  atlas: "The atlas",
  archive: "The Story World archive",
  world: "The Story World",
  design: "Book design",
};

// The designed pages and blocks come with pagination; until then the export screen has none.
const kNoPages: readonly unknown[] = [];

// Memoised: it reads only the selection, which typing leaves empty.
const DeskThreads = memo(function DeskThreads({ selectionText, onMode }: Pick<Props, "selectionText" | "onMode">) {
  return (
    <div className="desk-threads">
      <span className="desk-threads-label">Open threads</span>
      <span className="desk-threads-list">No open threads</span>
      <button
        type="button"
        disabled
        data-has-selection={selectionText.trim() !== ""}
        title="The Memory Drawer is not available yet in this build"
      >
        Copy to Memory Drawer
      </button>
      <button type="button" onClick={() => onMode("archive")}>
        Open Story World
      </button>
    </div>
  );
});

export function MainView({ graph, scene, paragraphFocus, handwritingFont, selectionText, onContent, onSelectionText, onMode }: Props) {
  const mode = graph.session.workspaceMode;
  const editsHeld = useProjectStore((state) => state.editsHeld);
  const editor = (
    <SceneEditor
      key={`${graph.root}\n${scene.id}`}
      content={scene.content}
      onChange={(document, counts) => onContent(scene.id, document, counts)}
      onSelectionText={onSelectionText}
      paragraphFocus={paragraphFocus}
      handwritingFont={handwritingFont}
      readOnly={editsHeld}
    />
  );
  if (mode === "draft" || mode === "reactive-desk") {
    return (
      <div className="main-view">
        <DeskThreads selectionText={selectionText} onMode={onMode} />
        {mode === "reactive-desk" && <NotAvailableYet name="The reactive desk" />}
        {editor}
      </div>
    );
  }
  if (mode === "book") {
    const identity = graph.manifest.identity;
    const chip = { background: identity.coverColour, borderColor: identity.spineColour } as CSSProperties;
    return (
      <div className="main-view">
        <div className="book-scene-title">
          <span>{scene.title}</span>
          <span className="book-identity-chip" style={chip}>
            {identity.coverTitle === "" ? graph.manifest.metadata.title : identity.coverTitle}
          </span>
        </div>
        <NotAvailableYet name="The Open Book" />
      </div>
    );
  }
  if (mode === "export") {
    return (
      <div className="main-view">
        <ExportWorkspace graph={graph} pages={kNoPages} blocks={kNoPages} />
      </div>
    );
  }
  return (
    <div className="main-view">
      <NotAvailableYet name={kLaterViews[mode] ?? mode} />
      {mode === "design" && <HandwritingFontSection graph={graph} />}
    </div>
  );
}
