// The note for next time that the opening ritual shows.
import type { SessionNote } from "../../project";

/**
 * The most recently added note (by `createdAt`; the later one in the list on a tie)
 * that is not completed and belongs to `activeSceneId` or to no scene; else null.
 */
export function noteForNextTime(notes: readonly SessionNote[], activeSceneId: string | undefined): SessionNote | null {
  let chosen: SessionNote | null = null;
  for (const note of notes) {
    if (note.completed) continue;
    if (note.sceneId !== undefined && note.sceneId !== activeSceneId) continue;
    if (chosen === null || Date.parse(note.createdAt) >= Date.parse(chosen.createdAt)) chosen = note;
  }
  return chosen;
}
