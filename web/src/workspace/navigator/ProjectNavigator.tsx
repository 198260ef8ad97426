// The navigator of the open project, wired to the project store and the undo copy.
// It reads only the manuscript's shape, the folded chapters, the active scene and the
// scenes' titles, so typing in a scene leaves it alone.
import { memo, useState } from "react";
import { useProjectStore } from "../../project";
import { useDeletionUndoStore } from "./deletionUndoStore";
import { ManuscriptNavigator } from "./ManuscriptNavigator";
import * as actions from "./navigatorActions";
import type { NavigatorCallbacks } from "./navigatorCallbacks";
import { sceneTitlesSelector } from "./sceneTitles";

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

/** Nothing while no project is open. */
export const ProjectNavigator = memo(function ProjectNavigator() {
  const root = useProjectStore((state) => state.graph?.root);
  const manuscript = useProjectStore((state) => state.graph?.manifest.manuscript);
  const chapters = useProjectStore((state) => state.graph?.chapters);
  const expandedChapterIds = useProjectStore((state) => state.graph?.session.expandedChapterIds);
  const activeSceneId = useProjectStore((state) => state.graph?.session.activeSceneId);
  const [selectTitles] = useState(sceneTitlesSelector);
  const titles = useProjectStore(selectTitles);
  const copy = useDeletionUndoStore((state) => state.copy);
  if (manuscript === undefined || chapters === undefined || expandedChapterIds === undefined || titles === undefined) return null;
  const undoLabel = copy !== null && copy.root === root ? copy.label : undefined;
  return (
    <ManuscriptNavigator
      manuscript={manuscript}
      chapters={chapters}
      expandedChapterIds={expandedChapterIds}
      activeSceneId={activeSceneId}
      titles={titles}
      undoLabel={undoLabel}
      callbacks={kCallbacks}
    />
  );
});
