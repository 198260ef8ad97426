// The greeting at each opening of a project: the last session, and the note left for next time.
import type { ProjectGraph } from "../../project";
import { noteForNextTime } from "./openingNote";
import { formatPlainNet, formatSessionDuration } from "./sessionDuration";
import "./rituals.css";

type Props = {
  graph: Pick<ProjectGraph, "manifest" | "session" | "scenes">;
  reduceMotion: boolean;
  showOnOpening: boolean;
  onShowOnOpening(show: boolean): void;
  onDismiss(): void;
};

export function OpeningRitual({ graph, reduceMotion, showOnOpening, onShowOnOpening, onDismiss }: Props) {
  const last = graph.session.lastWritingSession;
  const lastScene = last?.lastSceneId === undefined ? undefined : graph.scenes.get(last.lastSceneId);
  const note = noteForNextTime(graph.session.deskObjects.sessionNotes, graph.session.activeSceneId);
  return (
    <div className="ritual-layer">
      <div
        className={reduceMotion ? "session-ritual opening-ritual ritual-reduced-motion" : "session-ritual opening-ritual"}
        role="dialog"
        aria-label="Project opening"
      >
        <button type="button" className="ritual-dismiss" aria-label="Dismiss opening" onClick={onDismiss}>
          ×
        </button>
        <p className="ritual-kicker">The wickglass is lit.</p>
        <h2>{graph.manifest.metadata.title}</h2>
        {last === undefined ? (
          <p>No previous writing-session history is available yet.</p>
        ) : (
          <>
            {lastScene !== undefined && (
              <p>
                You last wrote in <strong>{lastScene.title}</strong>.
              </p>
            )}
            <p>
              Previous session: {formatSessionDuration(last.durationMs)}, net {formatPlainNet(last.netWordChange)} words.
            </p>
            <p>Current manuscript: {last.totalWords.toLocaleString()} words.</p>
          </>
        )}
        {note !== null && (
          <p>
            <strong>Note for next time:</strong> <span className="ritual-session-note">{note.text}</span>
          </p>
        )}
        <label className="ritual-check">
          <input type="checkbox" checked={showOnOpening} onChange={(event) => onShowOnOpening(event.target.checked)} />
          Show this when opening projects
        </label>
        <div className="ritual-actions">
          <button type="button" onClick={onDismiss}>
            Continue writing
          </button>
        </div>
      </div>
    </div>
  );
}
