// One chapter in the navigator: its row of buttons and, while expanded, its scenes.
// Memoised on what it shows, so that a change elsewhere in the book passes it by.
import { memo } from "react";
import type { Chapter } from "../../project";
import { useLongTitle } from "./longTitle";
import type { NavigatorCallbacks } from "./navigatorCallbacks";
import { sceneRows } from "./SceneRow";

type Props = {
  chapter: Chapter;
  expanded: boolean;
  /** Its row and its scenes' shown rows, which the navigator reads back with its height. */
  rows: number;
  /** The active scene when this chapter holds it, else undefined. */
  activeSceneId: string | undefined;
  chapters: readonly Chapter[];
  /** Every scene's title by id; a scene without one has no row. */
  titles: ReadonlyMap<string, string>;
  callbacks: NavigatorCallbacks;
};

/** The same props, `titles` only as far as the chapter's own scenes go: a rename elsewhere passes it by. */
function sameChapter(before: Props, after: Props): boolean {
  return (
    before.chapter === after.chapter &&
    before.expanded === after.expanded &&
    before.rows === after.rows &&
    before.activeSceneId === after.activeSceneId &&
    before.chapters === after.chapters &&
    before.callbacks === after.callbacks &&
    (before.titles === after.titles || after.chapter.sceneOrder.every((id) => before.titles.get(id) === after.titles.get(id)))
  );
}

export const ChapterNode = memo(function ChapterNode({ chapter, expanded, rows, activeSceneId, chapters, titles, callbacks }: Props) {
  const titleRef = useLongTitle<HTMLElement>(chapter.title);
  return (
    <section className="chapter-node" data-chapter={chapter.id} data-rows={rows}>
      <div className="chapter-row">
        <button
          type="button"
          className="chapter-toggle"
          aria-expanded={expanded}
          onClick={() => callbacks.onToggleChapter(chapter.id)}
        >
          {expanded ? "v" : ">"}
        </button>
        <strong ref={titleRef} className="chapter-title">
          {chapter.title}
        </strong>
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
      {expanded && sceneRows(chapter.sceneOrder, titles, activeSceneId, { chapterId: chapter.id, chapters, callbacks })}
    </section>
  );
}, sameChapter);
