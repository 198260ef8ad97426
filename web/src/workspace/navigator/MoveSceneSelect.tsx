// The selector that moves a scene to a chapter or to the loose scenes.
import { useState } from "react";
import type { Chapter } from "../../project";

type Props = {
  sceneTitle: string;
  /** The chapter holding the scene; undefined for a loose scene. */
  chapterId: string | undefined;
  chapters: readonly Chapter[];
  onMove(chapterId: string | undefined): void;
};

/**
 * Lists every chapter only while it is in use (pointer down on it, or the focus in
 * it), and otherwise its own choice alone: a long novel has a selector per scene, and
 * a hundred chapters in each would keep tens of thousands of elements alive, which
 * every garbage collection during typing walks.
 */
export function MoveSceneSelect({ sceneTitle, chapterId, chapters, onMove }: Props) {
  const [inUse, setInUse] = useState(false);
  const listed = inUse ? chapters : chapters.filter((chapter) => chapter.id === chapterId);
  return (
    <select
      className="scene-move"
      aria-label={`Move ${sceneTitle}`}
      value={chapterId ?? ""}
      onPointerDown={() => setInUse(true)}
      onFocus={() => setInUse(true)}
      onBlur={() => setInUse(false)}
      onChange={(event) => onMove(event.target.value === "" ? undefined : event.target.value)}
    >
      <option value="">Loose</option>
      {listed.map((chapter) => (
        <option key={chapter.id} value={chapter.id}>
          {chapter.title}
        </option>
      ))}
    </select>
  );
}
