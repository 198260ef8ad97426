// The writing view: the sheet of paper over the blurred room, with the manuscript
// drawer, the scene editor and its footer.
import { useState, type ReactNode } from "react";
import type { StudyOutlineEntry } from "./studyOutline";

type Props = {
  open: boolean;
  drawerOpen: boolean;
  sceneId: string;
  sceneTitle: string;
  wordCount: number;
  saveStatus: string;
  outline: readonly StudyOutlineEntry[];
  editor: ReactNode;
  onDrawer(open: boolean): void;
  onScene(id: string): void;
  onReturn(): void;
};

const kWords = new Intl.NumberFormat();

export function StudyWritingView(props: Props) {
  const { open, drawerOpen } = props;
  // The drawer's list is built the first time it opens and kept for its slide out: a
  // long novel's thousands of scene buttons would otherwise be made and laid out at
  // every opening of the Study, unseen.
  const [listed, setListed] = useState(drawerOpen);
  if (drawerOpen && !listed) setListed(true);
  return (
    <section
      className="study-writing-view"
      aria-label="Manuscript writing view"
      aria-hidden={!open}
      inert={!open}
      data-open={open}
    >
      <button
        type="button"
        className="study-manuscript-tab"
        aria-expanded={drawerOpen}
        onClick={() => props.onDrawer(!drawerOpen)}
      >
        Manuscript
      </button>
      <nav className="study-manuscript-drawer" data-open={drawerOpen} aria-hidden={!drawerOpen} inert={!drawerOpen}>
        <div className="study-drawer-heading">
          <h2>Manuscript</h2>
          <button type="button" aria-label="Close manuscript drawer" onClick={() => props.onDrawer(false)}>
            ×
          </button>
        </div>
        <div className="study-drawer-list">
          {listed && <DrawerList outline={props.outline} sceneId={props.sceneId} onScene={props.onScene} />}
        </div>
      </nav>
      <div className="study-sheet">
        <header className="study-sheet-header">
          <div className="study-sheet-scene">
            <span className="study-sheet-label">Current scene</span>
            <span className="study-sheet-title" title={props.sceneTitle}>
              {props.sceneTitle}
            </span>
          </div>
          <button type="button" onClick={props.onReturn}>
            Return to Study
          </button>
        </header>
        <div className="study-sheet-editor">{props.editor}</div>
        <footer className="study-sheet-footer">
          <span className="study-sheet-words">{kWords.format(props.wordCount)} words</span>
          <span className="study-sheet-status" role="status" aria-live="polite">
            {props.saveStatus}
          </span>
          <span className="study-sheet-keys">Ctrl+↑/↓ scenes · Esc to return</span>
        </footer>
      </div>
    </section>
  );
}

function DrawerList({ outline, sceneId, onScene }: Pick<Props, "outline" | "sceneId" | "onScene">) {
  return outline.map((entry) => (
    <div key={entry.id} className="study-drawer-chapter">
      <h3>{entry.title}</h3>
      {entry.scenes.map((scene) => (
        <button
          key={scene.id}
          type="button"
          className="study-drawer-scene"
          aria-current={scene.id === sceneId ? "page" : undefined}
          onClick={() => onScene(scene.id)}
        >
          {scene.title}
        </button>
      ))}
    </div>
  ));
}
