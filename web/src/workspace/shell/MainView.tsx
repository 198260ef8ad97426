// The main view under the mode tabs, by the session's workspace mode. Views that a
// later build brings keep their place in the frame with a plain notice.
import { memo, type CSSProperties } from "react";
import { selectGraph, useProjectStore, type ProjectGraph, type WorkspaceMode } from "../../project";
import type { ImportedFontChoice } from "../editor";
import { HandwritingFontSection } from "../imports";
import { OpenBookSpread } from "../openBook";
import { NotAvailableYet } from "../placeholder";
import { ExportWorkspace } from "../../export";
import { WorldWorkspace } from "../world";
import { ActiveSceneEditor } from "./ActiveSceneEditor";

type Props = {
  sceneId: string;
  mode: WorkspaceMode;
  paragraphFocus: boolean;
  handwritingFont: ImportedFontChoice | null;
  selectionText: string;
  onSelectionText(text: string): void;
  onMode(mode: WorkspaceMode): void;
};

const kLaterViews: Partial<Record<WorkspaceMode, string>> = {
  challenge: "The 50K Challenge workspace",
  timeline: "The timeline",
  atlas: "The atlas",
  archive: "The Story World archive",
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

export function MainView({ sceneId, mode, paragraphFocus, handwritingFont, selectionText, onSelectionText, onMode }: Props) {
  if (mode === "draft" || mode === "reactive-desk") {
    return (
      <div className="main-view">
        <DeskThreads selectionText={selectionText} onMode={onMode} />
        {mode === "reactive-desk" && <NotAvailableYet name="The reactive desk" />}
        <ActiveSceneEditor
          sceneId={sceneId}
          paragraphFocus={paragraphFocus}
          handwritingFont={handwritingFont}
          onSelectionText={onSelectionText}
        />
      </div>
    );
  }
  return <ProjectView sceneId={sceneId} mode={mode} />;
}

/** The views of the other modes, which read the whole graph and render with each change of it. */
function ProjectView({ sceneId, mode }: Pick<Props, "sceneId" | "mode">) {
  const graph = useProjectStore(selectGraph);
  if (graph === null) return null;
  return <div className="main-view">{modeView(graph, sceneId, mode)}</div>;
}

function modeView(graph: ProjectGraph, sceneId: string, mode: WorkspaceMode) {
  if (mode === "book") {
    const identity = graph.manifest.identity;
    const chip = { background: identity.coverColour, borderColor: identity.spineColour } as CSSProperties;
    return (
      <>
        <div className="book-scene-title">
          <span>{graph.scenes.get(sceneId)?.title}</span>
          <span className="book-identity-chip" style={chip}>
            {identity.coverTitle === "" ? graph.manifest.metadata.title : identity.coverTitle}
          </span>
        </div>
        <OpenBookSpread typography={graph.bookSettings.typography} />
      </>
    );
  }
  if (mode === "export") return <ExportWorkspace graph={graph} pages={kNoPages} blocks={kNoPages} />;
  if (mode === "world") return <WorldWorkspace graph={graph} />;
  return (
    <>
      <NotAvailableYet name={kLaterViews[mode] ?? mode} />
      {mode === "design" && <HandwritingFontSection graph={graph} />}
    </>
  );
}
