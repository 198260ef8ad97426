// One chapter in the navigator: its row of buttons and, while expanded, its scenes.
import type { Chapter, ProjectGraph } from "../../project";
import type { NavigatorCallbacks } from "./navigatorCallbacks";
import { SceneRow } from "./SceneRow";

type Props = {
  chapter: Chapter;
  graph: ProjectGraph;
  chapters: readonly Chapter[];
  callbacks: NavigatorCallbacks;
};

export function ChapterNode({ chapter, graph, chapters, callbacks }: Props) {
  const expanded = graph.session.expandedChapterIds.includes(chapter.id);
  return (
    <section className="chapter-node">
      <div className="chapter-row">
        <button
          type="button"
          className="chapter-toggle"
          aria-expanded={expanded}
          onClick={() => callbacks.onToggleChapter(chapter.id)}
        >
          {expanded ? "v" : ">"}
        </button>
        <strong className="chapter-title">{chapter.title}</strong>
        <button type="button" title="Rename chapter" onClick={() => callbacks.onRenameChapter(chapter.id)}>
          F2
        </button>
        <button type="button" onClick={() => callbacks.onMoveChapter(chapter.id, -1)}>
          ↑
        </button>
        <button type="button" onClick={() => callbacks.onMoveChapter(chapter.id, 1)}>
          ↓
        </button>
        <button type="button" onClick={() => callbacks.onAddScene(chapter.id)}>
          +
        </button>
        <button type="button" onClick={() => callbacks.onDeleteChapter(chapter.id)}>
          x
        </button>
      </div>
      {expanded &&
        chapter.sceneOrder.map((id) => {
          const scene = graph.scenes.get(id);
          return scene === undefined ? null : (
            <SceneRow
              key={id}
              scene={scene}
              chapterId={chapter.id}
              active={graph.session.activeSceneId === id}
              chapters={chapters}
              callbacks={callbacks}
            />
          );
        })}
    </section>
  );
}
