// The greeting at each opening of a project: the last session, and the note left for next time.
import { useEffect, useRef } from "react";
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
  /** In the Study only: "Open manuscript" closes the greeting and leaves for the shell; the greeting also closes by itself. */
  onOpenManuscript?: () => void;
};

/** How long an untouched greeting stays in the Study. */
export const kStudyGreetingMs = 6500;

export function OpeningRitual({ graph, reduceMotion, showOnOpening, onShowOnOpening, onDismiss, onOpenManuscript }: Props) {
  const inStudy = onOpenManuscript !== undefined;
  const dismiss = useRef(onDismiss);
  dismiss.current = onDismiss;
  const timer = useRef<ReturnType<typeof setTimeout> | null>(null);
  useEffect(() => {
    if (!inStudy) return;
    timer.current = setTimeout(() => dismiss.current(), kStudyGreetingMs);
    return () => {
      if (timer.current !== null) clearTimeout(timer.current);
    };
  }, [inStudy]);
  // A press or the focus inside keeps the greeting until the writer closes it.
  const keep = () => {
    if (timer.current !== null) clearTimeout(timer.current);
    timer.current = null;
  };
  const last = graph.session.lastWritingSession;
  const lastScene = last?.lastSceneId === undefined ? undefined : graph.scenes.get(last.lastSceneId);
  const note = noteForNextTime(graph.session.deskObjects.sessionNotes, graph.session.activeSceneId);
  return (
    <div className="ritual-layer">
      <div
        className={reduceMotion ? "session-ritual opening-ritual ritual-reduced-motion" : "session-ritual opening-ritual"}
        role="dialog"
        aria-label="Project opening"
        onPointerDown={keep}
        onFocus={keep}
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
          {inStudy && (
            <button type="button" onClick={onOpenManuscript}>
              Open manuscript
            </button>
          )}
        </div>
      </div>
    </div>
  );
}
