// The strip at the foot of the shell: word counts, the spread in book mode and the
// save status.
import type { SaveStatus } from "../../project";
import { formatCount } from "./statusFigures";
import "./statusBar.css";

type Props = {
  sceneTitle: string;
  sceneWords: number;
  chapterWords: number;
  projectWords: number;
  saveStatus: SaveStatus;
  /** "{n}/{count}", only in book mode. */
  spread?: string;
};

export function StatusBar({ sceneTitle, sceneWords, chapterWords, projectWords, saveStatus, spread }: Props) {
  return (
    <footer className="status-bar">
      <strong className="status-scene-title">{sceneTitle}</strong>
      <span>Scene {formatCount(sceneWords)} words</span>
      <span>Chapter {formatCount(chapterWords)}</span>
      <span>Project {formatCount(projectWords)}</span>
      {spread !== undefined && <span>Spread {spread}</span>}
      <span className="save-status" data-status={saveStatus}>
        {saveStatus}
      </span>
    </footer>
  );
}
