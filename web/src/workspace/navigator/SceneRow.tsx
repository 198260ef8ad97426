// One scene in the navigator. A chapter's scene can be renamed (double click),
// moved up or down and deleted; a loose scene can only be chosen and moved.
import { memo } from "react";
import type { Chapter } from "../../project";
import { useLongTitle } from "./longTitle";
import { MoveSceneSelect } from "./MoveSceneSelect";
import type { NavigatorCallbacks } from "./navigatorCallbacks";

type Props = {
  sceneId: string;
  title: string;
  /** The chapter whose order lists the scene; undefined in the loose scenes. */
  chapterId: string | undefined;
  active: boolean;
  chapters: readonly Chapter[];
  callbacks: NavigatorCallbacks;
};

/** Memoised on its title and place, so that typing in the scene (which replaces its record) leaves the row alone. */
export const SceneRow = memo(function SceneRow({ sceneId, title, chapterId, active, chapters, callbacks }: Props) {
  const loose = chapterId === undefined;
  const classes = ["scene-row", ...(loose ? ["loose-scene-row"] : []), ...(active ? ["active"] : [])];
  const titleRef = useLongTitle<HTMLButtonElement>(title);
  return (
    <div className={classes.join(" ")}>
      <button
        ref={titleRef}
        type="button"
        className="scene-select"
        aria-current={active ? "page" : undefined}
        onClick={() => callbacks.onChooseScene(sceneId)}
        onDoubleClick={loose ? undefined : () => callbacks.onRenameScene(sceneId)}
      >
        {title}
      </button>
      {!loose && (
        <>
          <button type="button" onClick={() => callbacks.onMoveScene(sceneId, -1)}>
            ↑
          </button>
          <button type="button" onClick={() => callbacks.onMoveScene(sceneId, 1)}>
            ↓
          </button>
          <button type="button" onClick={() => callbacks.onDeleteScene(sceneId)}>
            x
          </button>
        </>
      )}
      <MoveSceneSelect
        sceneTitle={title}
        chapterId={chapterId}
        chapters={chapters}
        onMove={(target) => callbacks.onMoveSceneTo(sceneId, target)}
      />
    </div>
  );
});

/**
 * A row for each of `sceneIds` that has a title, in order, all in one place: a
 * chapter's (`chapterId`) or the loose scenes (undefined).
 */
export function sceneRows(
  sceneIds: readonly string[],
  titles: ReadonlyMap<string, string>,
  activeSceneId: string | undefined,
  place: Pick<Props, "chapterId" | "chapters" | "callbacks">,
) {
  return sceneIds.map((id) => {
    const title = titles.get(id);
    return title !== undefined && <SceneRow key={id} sceneId={id} title={title} active={activeSceneId === id} {...place} />;
  });
}
