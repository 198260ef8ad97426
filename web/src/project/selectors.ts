// Selectors of the project store. Each returns a primitive or an object the store
// already holds, so that a component re-renders only when what it shows changed.
import type { ChallengeCollection } from "../challenges";
import { isAnyDirty } from "./dirtyMarks";
import type { ProjectGraph } from "./graph";
import type { Scene } from "./scene";
import type { ProjectStoreState, SaveStatus } from "./store";

export const selectGraph = (state: ProjectStoreState): ProjectGraph | null => state.graph;
export const selectSaveStatus = (state: ProjectStoreState): SaveStatus => state.saveStatus;
export const selectError = (state: ProjectStoreState): string | null => state.error;
/** Whether anything waits to be written. */
export const selectHasUnsavedChanges = (state: ProjectStoreState): boolean => isAnyDirty(state);
/** The session's active scene, or undefined when it names none of the project's scenes. */
export const selectActiveScene = (state: ProjectStoreState): Scene | undefined => {
  const id = state.graph?.session.activeSceneId;
  return id === undefined ? undefined : state.graph?.scenes.get(id);
};
/** The id of the active scene, or undefined when it names none of the project's scenes. */
export const selectActiveSceneId = (state: ProjectStoreState): string | undefined => selectActiveScene(state)?.id;
/** The project's word total over the manuscript order, kept by the store as scenes change. */
export const selectProjectWords = (state: ProjectStoreState): number => state.projectWords;
export const selectChallenges = (state: ProjectStoreState): ChallengeCollection | undefined => state.graph?.challenges;
