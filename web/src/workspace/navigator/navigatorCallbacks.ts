// What the navigator asks of its owner; it changes nothing itself.
export type NavigatorCallbacks = {
  onChooseScene(sceneId: string): void;
  onAddChapter(): void;
  /** A scene in `chapterId`, or a loose one when undefined. */
  onAddScene(chapterId?: string): void;
  onRenameChapter(chapterId: string): void;
  onRenameScene(sceneId: string): void;
  /** To `chapterId`, or to the loose scenes when undefined. */
  onMoveSceneTo(sceneId: string, chapterId: string | undefined): void;
  onMoveChapter(chapterId: string, delta: -1 | 1): void;
  onMoveScene(sceneId: string, delta: -1 | 1): void;
  onDeleteChapter(chapterId: string): void;
  onDeleteScene(sceneId: string): void;
  onToggleChapter(chapterId: string): void;
  onUndo(): void;
};
