// The door of the manuscript's pure changes: adding, moving and deleting chapters and
// scenes of a graph, and undoing a deletion.
export { withNewChapter, withNewScene } from "./addToManuscript";
export { withChapterDeleted, withSceneDeleted } from "./deleteFromManuscript";
export type { Deletion, DeletionUndo } from "./deleteFromManuscript";
export { moveInList, withChapterMoved, withLooseSceneMoved, withSceneMovedToChapter } from "./moveInManuscript";
export { withDeletionUndone } from "./undoDeletion";
