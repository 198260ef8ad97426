// The navigator of the open project, wired to the project store and the undo copy.
import type { ProjectGraph } from "../../project";
import { useDeletionUndoStore } from "./deletionUndoStore";
import { ManuscriptNavigator } from "./ManuscriptNavigator";
import * as actions from "./navigatorActions";
import type { NavigatorCallbacks } from "./navigatorCallbacks";

const kCallbacks: NavigatorCallbacks = {
  onChooseScene: actions.chooseScene,
  onAddChapter: actions.addChapter,
  onAddScene: actions.addScene,
  onRenameChapter: (id) => actions.rename("chapter", id),
  onRenameScene: (id) => actions.rename("scene", id),
  onMoveSceneTo: actions.moveSceneTo,
  onMoveChapter: actions.moveChapter,
  onMoveScene: actions.moveScene,
  onDeleteChapter: (id) => void actions.deleteChapter(id),
  onDeleteScene: (id) => void actions.deleteScene(id),
  onToggleChapter: actions.toggleChapter,
  onUndo: () => void actions.undoDeletion(),
};

export function ProjectNavigator({ graph }: { graph: ProjectGraph }) {
  const copy = useDeletionUndoStore((state) => state.copy);
  const undoLabel = copy !== null && copy.root === graph.root ? copy.label : undefined;
  return <ManuscriptNavigator graph={graph} undoLabel={undoLabel} callbacks={kCallbacks} />;
}
