// One scene in the navigator. A chapter's scene can be renamed (double click),
// moved up or down and deleted; a loose scene can only be chosen and moved.
import type { Chapter, Scene } from "../../project";
import { MoveSceneSelect } from "./MoveSceneSelect";
import type { NavigatorCallbacks } from "./navigatorCallbacks";

type Props = {
  scene: Scene;
  /** The chapter whose order lists the scene; undefined in the loose scenes. */
  chapterId: string | undefined;
  active: boolean;
  chapters: readonly Chapter[];
  callbacks: NavigatorCallbacks;
};

export function SceneRow({ scene, chapterId, active, chapters, callbacks }: Props) {
  const loose = chapterId === undefined;
  const classes = ["scene-row", ...(loose ? ["loose-scene-row"] : []), ...(active ? ["active"] : [])];
  return (
    <div className={classes.join(" ")}>
      <button
        type="button"
        className="scene-select"
        aria-current={active ? "page" : undefined}
        onClick={() => callbacks.onChooseScene(scene.id)}
        onDoubleClick={loose ? undefined : () => callbacks.onRenameScene(scene.id)}
      >
        {scene.title}
      </button>
      {!loose && (
        <>
          <button type="button" onClick={() => callbacks.onMoveScene(scene.id, -1)}>
            ↑
          </button>
          <button type="button" onClick={() => callbacks.onMoveScene(scene.id, 1)}>
            ↓
          </button>
          <button type="button" onClick={() => callbacks.onDeleteScene(scene.id)}>
            x
          </button>
        </>
      )}
      <MoveSceneSelect
        sceneTitle={scene.title}
        chapterId={chapterId}
        chapters={chapters}
        onMove={(target) => callbacks.onMoveSceneTo(scene.id, target)}
      />
    </div>
  );
}
