// The manuscript's chapters and loose scenes in the workspace's left panel, with the
// buttons of every manuscript operation and the undo of the last deletion.
import { useMemo, type CSSProperties } from "react";
import type { Chapter, ManuscriptOrder } from "../../project";
import { ChapterNode } from "./ChapterNode";
import type { NavigatorCallbacks } from "./navigatorCallbacks";
import { sceneRows } from "./SceneRow";
import "./navigator.css";

type Props = {
  manuscript: ManuscriptOrder;
  chapters: ReadonlyMap<string, Chapter>;
  expandedChapterIds: readonly string[];
  activeSceneId: string | undefined;
  /** Every scene's title by id; a scene without one has no row. */
  titles: ReadonlyMap<string, string>;
  /** The label of the undo copy held for this project, if any. */
  undoLabel: string | undefined;
  callbacks: NavigatorCallbacks;
};

export function ManuscriptNavigator({ manuscript, chapters, expandedChapterIds, activeSceneId, titles, undoLabel, callbacks }: Props) {
  // One list for every row's move selector: rows keep their memo while it stands.
  const ordered = useMemo(
    () => manuscript.chapterOrder.map((id) => chapters.get(id)).filter((chapter): chapter is Chapter => chapter !== undefined),
    [manuscript.chapterOrder, chapters],
  );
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
      {ordered.map((chapter) => (
        <ChapterNode
          key={chapter.id}
          chapter={chapter}
          expanded={expandedChapterIds.includes(chapter.id)}
          activeSceneId={activeSceneId !== undefined && chapter.sceneOrder.includes(activeSceneId) ? activeSceneId : undefined}
          chapters={ordered}
          titles={titles}
          callbacks={callbacks}
        />
      ))}
      <section className="loose-scenes" style={{ "--scene-rows": manuscript.looseSceneOrder.length } as CSSProperties}>
        <div className="chapter-row">
          <strong className="chapter-title">Loose Scenes</strong>
          <button type="button" onClick={() => callbacks.onAddScene()}>
            +
          </button>
        </div>
        {sceneRows(manuscript.looseSceneOrder, titles, activeSceneId, { chapterId: undefined, chapters: ordered, callbacks })}
      </section>
    </nav>
  );
}
