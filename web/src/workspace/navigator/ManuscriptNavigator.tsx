// The manuscript's chapters and loose scenes in the workspace's left panel, with the
// buttons of every manuscript operation and the undo of the last deletion.
import { useCallback, useLayoutEffect, useMemo, useRef, useState, type FocusEvent, type ReactNode } from "react";
import type { Chapter, ManuscriptOrder } from "../../project";
import { ChapterNode } from "./ChapterNode";
import { chapterHeights, chaptersInView, type MeasuredChapter } from "./chapterWindow";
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

// The panel's view is tracked in steps of this many pixels, and the chapters drawn
// reach at least this far beyond it on both sides, so that a step never uncovers a
// chapter not drawn and Tab always finds the next row in the page.
const kViewStep = 100;
const kMinOverscan = 200;

type View = { top: number; bottom: number };

/** The loose scenes' block in the list, by an id no chapter has. */
const kLooseBlock = "";

/** How many of `sceneIds` have a row: those with a title. */
function shownScenes(sceneIds: readonly string[], titles: ReadonlyMap<string, string>): number {
  return sceneIds.reduce((count, id) => (titles.has(id) ? count + 1 : count), 0);
}

/** The chapter holding `element`, by the id its block carries. */
function chapterOf(element: EventTarget | null): string | undefined {
  return element instanceof Element ? (element.closest("[data-chapter]") as HTMLElement | null)?.dataset.chapter : undefined;
}

export function ManuscriptNavigator({ manuscript, chapters, expandedChapterIds, activeSceneId, titles, undoLabel, callbacks }: Props) {
  // One list for every row's move selector: rows keep their memo while it stands.
  const ordered = useMemo(
    () => manuscript.chapterOrder.map((id) => chapters.get(id)).filter((chapter): chapter is Chapter => chapter !== undefined),
    [manuscript.chapterOrder, chapters],
  );
  // The blocks of the list: every chapter, then the loose scenes (id ""), each with its shown rows.
  const ids = useMemo(() => [...ordered.map((chapter) => chapter.id), kLooseBlock], [ordered]);
  const rows = useMemo(
    () => [
      ...ordered.map((chapter) => (expandedChapterIds.includes(chapter.id) ? 1 + shownScenes(chapter.sceneOrder, titles) : 1)),
      1 + shownScenes(manuscript.looseSceneOrder, titles),
    ],
    [ordered, expandedChapterIds, manuscript.looseSceneOrder, titles],
  );
  const scroller = useRef<HTMLElement>(null);
  const list = useRef<HTMLDivElement>(null);
  const measured = useRef(new Map<string, MeasuredChapter>());
  const gap = useRef(0);
  // Bumped when a chapter drawn measures other than the height it was given.
  const [, setMeasures] = useState(0);
  // The part of the chapter list to draw, with its margins; until the panel is measured, a window's height.
  const [view, setView] = useState<View>(() => ({ top: 0, bottom: window.innerHeight + kMinOverscan }));
  const [focusedChapterId, setFocusedChapterId] = useState<string | undefined>();

  const refresh = useCallback(() => {
    const panel = scroller.current;
    const chapterList = list.current;
    if (panel === null || chapterList === null) return;
    gap.current = parseFloat(getComputedStyle(chapterList).rowGap) || 0;
    let changed = false;
    for (const block of chapterList.children as HTMLCollectionOf<HTMLElement>) {
      const id = block.dataset.chapter;
      const shownRows = Number(block.dataset.rows);
      if (id === undefined) continue;
      const height = block.getBoundingClientRect().height;
      const before = measured.current.get(id);
      if (before?.rows === shownRows && before.height === height) continue;
      measured.current.set(id, { rows: shownRows, height });
      changed = true;
    }
    const listTop = chapterList.getBoundingClientRect().top - panel.getBoundingClientRect().top + panel.scrollTop;
    const overscan = Math.max(kMinOverscan, panel.clientHeight);
    const top = Math.floor((panel.scrollTop - listTop) / kViewStep) * kViewStep - overscan;
    const bottom = top + kViewStep + panel.clientHeight + 2 * overscan;
    setView((before) => (before.top === top && before.bottom === bottom ? before : { top, bottom }));
    if (changed) setMeasures((count) => count + 1);
  }, []);

  // After every drawing: the chapters just drawn are measured, and the view follows the panel's size.
  useLayoutEffect(refresh);
  useLayoutEffect(() => {
    const panel = scroller.current;
    if (panel === null) return;
    const observer = new ResizeObserver(refresh);
    observer.observe(panel);
    return () => observer.disconnect();
  }, [refresh]);

  const onFocus = (event: FocusEvent) => setFocusedChapterId(chapterOf(event.target));
  const onBlur = (event: FocusEvent) => {
    if (!scroller.current?.contains(event.relatedTarget as Node | null)) setFocusedChapterId(undefined);
  };

  // Drawn: the blocks in view, the one holding the active scene (its row reads as
  // shown) and the one holding the focus (so that scrolling never takes it away).
  const heights = chapterHeights(rows, ids, measured.current);
  const { first, end } = chaptersInView(heights, gap.current, view.top, view.bottom);
  const blocks: ReactNode[] = [];
  let skipped = 0;
  let skippedHeight = 0;
  const spacer = (key: string) => {
    if (skipped > 0) blocks.push(<div key={key} className="chapter-spacer" style={{ height: skippedHeight + gap.current * (skipped - 1) }} />);
    skipped = 0;
    skippedHeight = 0;
  };
  ids.forEach((id, i) => {
    const chapter = ordered[i];
    const sceneOrder = chapter === undefined ? manuscript.looseSceneOrder : chapter.sceneOrder;
    const holdsActive = activeSceneId !== undefined && sceneOrder.includes(activeSceneId);
    if ((i < first || i >= end) && !holdsActive && id !== focusedChapterId) {
      skipped += 1;
      skippedHeight += heights[i] ?? 0;
      return;
    }
    spacer(`before ${id}`);
    const shownRows = rows[i] ?? 1;
    const active = holdsActive ? activeSceneId : undefined;
    blocks.push(
      chapter === undefined ? (
        <LooseScenes key={kLooseBlock} sceneOrder={sceneOrder} rows={shownRows} activeSceneId={active} chapters={ordered} titles={titles} callbacks={callbacks} />
      ) : (
        <ChapterNode
          key={id}
          chapter={chapter}
          expanded={expandedChapterIds.includes(id)}
          rows={shownRows}
          activeSceneId={active}
          chapters={ordered}
          titles={titles}
          callbacks={callbacks}
        />
      ),
    );
  });
  spacer("end");

  return (
    <nav ref={scroller} className="navigator-content" aria-label="Manuscript" onScroll={refresh} onFocus={onFocus} onBlur={onBlur}>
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
      <div ref={list} className="chapter-list">
        {blocks}
      </div>
    </nav>
  );
}

/** The loose scenes' block: its heading with the button adding one, and a row for each. */
function LooseScenes({
  sceneOrder,
  rows,
  activeSceneId,
  chapters,
  titles,
  callbacks,
}: {
  sceneOrder: readonly string[];
  rows: number;
  activeSceneId: string | undefined;
  chapters: readonly Chapter[];
  titles: ReadonlyMap<string, string>;
  callbacks: NavigatorCallbacks;
}) {
  return (
    <section className="loose-scenes" data-chapter={kLooseBlock} data-rows={rows}>
      <div className="chapter-row">
        <strong className="chapter-title">Loose Scenes</strong>
        <button type="button" onClick={() => callbacks.onAddScene()}>
          +
        </button>
      </div>
      {sceneRows(sceneOrder, titles, activeSceneId, { chapterId: undefined, chapters, callbacks })}
    </section>
  );
}
