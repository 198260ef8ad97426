// The strip at the foot of the shell: word counts, the spread in book mode and the
// save status.
import type { RefCallback } from "react";
import "./statusBar.css";

/** Refs that write the figures into their elements as they move (see `useStoreText`). */
export type StatusFigures = {
  /** "Scene {n} words" */
  sceneWords: RefCallback<HTMLElement>;
  /** "Chapter {n}" */
  chapterWords: RefCallback<HTMLElement>;
  /** "Project {n}" */
  projectWords: RefCallback<HTMLElement>;
  /** The save status, also as the element's `data-status`. */
  saveStatus: RefCallback<HTMLElement>;
};

type Props = {
  sceneTitle: string;
  figures: StatusFigures;
  /** "{n}/{count}", only in book mode. */
  spread?: string;
};

export function StatusBar({ sceneTitle, figures, spread }: Props) {
  return (
    <footer className="status-bar">
      <strong className="status-scene-title">{sceneTitle}</strong>
      <span ref={figures.sceneWords} />
      <span ref={figures.chapterWords} />
      <span ref={figures.projectWords} />
      {spread !== undefined && <span>Spread {spread}</span>}
      <span className="save-status" ref={figures.saveStatus} />
    </footer>
  );
}
