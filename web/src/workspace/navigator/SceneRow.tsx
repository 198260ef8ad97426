// One scene in the navigator. A chapter's scene can be renamed (double click),
// moved up or down and deleted; a loose scene can only be chosen and moved.
import { memo } from "react";
import { useProjectStore, type Chapter } from "../../project";
import { MoveSceneSelect } from "./MoveSceneSelect";
import type { NavigatorCallbacks } from "./navigatorCallbacks";

type Props = {
  sceneId: string;
  /** The chapter whose order lists the scene; undefined in the loose scenes. */
  chapterId: string | undefined;
  active: boolean;
  chapters: readonly Chapter[];
  callbacks: NavigatorCallbacks;
};

/**
 * Reads only its scene's title from the store, so that typing in the scene (which
 * replaces its record) leaves the row alone. Nothing for an id without a record.
 */
export const SceneRow = memo(function SceneRow({ sceneId, chapterId, active, chapters, callbacks }: Props) {
  const title = useProjectStore((state) => state.graph?.scenes.get(sceneId)?.title);
  if (title === undefined) return null;
  const loose = chapterId === undefined;
  const classes = ["scene-row", ...(loose ? ["loose-scene-row"] : []), ...(active ? ["active"] : [])];
  return (
    <div className={classes.join(" ")}>
      <button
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
