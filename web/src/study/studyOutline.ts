// The manuscript as the Study lists it, and the scene keys' walk through it.

export interface StudyOutlineEntry {
  readonly id: string;
  readonly title: string;
  readonly scenes: readonly { readonly id: string; readonly title: string }[];
}

/** The id of the entry that holds the loose scenes. */
export const kLooseScenesEntryId = "loose-scenes";

/**
 * The scene `step` places before (-1) or after (+1) `activeId` in the outline's order
 * (chapters in order, loose scenes last), clamped to the first and last scene. The first
 * scene when `activeId` is not listed; null for an outline without scenes.
 */
export function neighbourScene(outline: readonly StudyOutlineEntry[], activeId: string, step: -1 | 1): string | null {
  const order = outline.flatMap((entry) => entry.scenes.map((scene) => scene.id));
  if (order.length === 0) return null;
  const at = order.indexOf(activeId);
  if (at < 0) return order[0]!;
  return order[Math.min(order.length - 1, Math.max(0, at + step))]!;
}
