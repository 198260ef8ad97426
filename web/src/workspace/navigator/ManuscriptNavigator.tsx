// The manuscript's chapters and loose scenes in the workspace's left panel, with the
// buttons of every manuscript operation and the undo of the last deletion.
import type { Chapter, ProjectGraph } from "../../project";
import { ChapterNode } from "./ChapterNode";
import type { NavigatorCallbacks } from "./navigatorCallbacks";
import { SceneRow } from "./SceneRow";
import "./navigator.css";

type Props = {
  graph: ProjectGraph;
  /** The label of the undo copy held for this project, if any. */
  undoLabel: string | undefined;
  callbacks: NavigatorCallbacks;
};

export function ManuscriptNavigator({ graph, undoLabel, callbacks }: Props) {
  const chapters = graph.manifest.manuscript.chapterOrder
    .map((id) => graph.chapters.get(id))
    .filter((chapter): chapter is Chapter => chapter !== undefined);
  return (
    <nav className="navigator-content" aria-label="Manuscript">
      <div className="panel-heading">
        <span>Manuscript</span>
        <button type="button" title="Add chapter" onClick={callbacks.onAddChapter}>
          + Chapter
        </button>
      </div>
      {undoLabel !== undefined && (
        <button type="button" className="undo-delete" onClick={callbacks.onUndo}>
          {`Undo ${undoLabel}`}
        </button>
      )}
      {chapters.map((chapter) => (
        <ChapterNode key={chapter.id} chapter={chapter} graph={graph} chapters={chapters} callbacks={callbacks} />
      ))}
      <section className="loose-scenes">
        <div className="chapter-row">
          <strong className="chapter-title">Loose Scenes</strong>
          <button type="button" onClick={() => callbacks.onAddScene()}>
            +
          </button>
        </div>
        {graph.manifest.manuscript.looseSceneOrder.map((id) => {
          const scene = graph.scenes.get(id);
          return scene === undefined ? null : (
            <SceneRow
              key={id}
              scene={scene}
              chapterId={undefined}
              active={graph.session.activeSceneId === id}
              chapters={chapters}
              callbacks={callbacks}
            />
          );
        })}
      </section>
    </nav>
  );
}
