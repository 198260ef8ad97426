// The selector that moves a scene to a chapter or to the loose scenes.
import type { Chapter } from "../../project";

type Props = {
  sceneTitle: string;
  /** The chapter holding the scene; undefined for a loose scene. */
  chapterId: string | undefined;
  chapters: readonly Chapter[];
  onMove(chapterId: string | undefined): void;
};

export function MoveSceneSelect({ sceneTitle, chapterId, chapters, onMove }: Props) {
  return (
    <select
      className="scene-move"
      aria-label={`Move ${sceneTitle}`}
      value={chapterId ?? ""}
      onChange={(event) => onMove(event.target.value === "" ? undefined : event.target.value)}
    >
      <option value="">Loose</option>
      {chapters.map((chapter) => (
        <option key={chapter.id} value={chapter.id}>
          {chapter.title}
        </option>
      ))}
    </select>
  );
}
