// The farewell at the end of a writing session: what the session did, and the way
// back to the library through a save.
import { useEffect, useId, useRef, useState, type SyntheticEvent } from "react";
import { errorText } from "../../app";
import type { ProjectGraph, WritingSessionSummary } from "../../project";
import { wrapTarget } from "./focusTrap";
import { formatNetChange, formatSessionDuration } from "./sessionDuration";
import "./rituals.css";

export const kCloseRefusedText =
  "The project could not be saved. Your writing is still open; review the save warning and try again.";

type Props = {
  summary: WritingSessionSummary;
  scenes: ProjectGraph["scenes"];
  onKeepWriting(): void;
  /** Resolves true once the project is closed. */
  onEnd(): Promise<boolean>;
};

const kActivityRows = [
  ["notesCreated", "Notes created"],
  ["threadsCreated", "Threads created"],
  ["threadsResolved", "Threads resolved"],
] as const;

export function ClosingRitual({ summary, scenes, onKeepWriting, onEnd }: Props) {
  const [running, setRunning] = useState(false);
  const [message, setMessage] = useState<string | null>(null);
  const dialog = useRef<HTMLDivElement>(null);
  const keepButton = useRef<HTMLButtonElement>(null);
  const titleId = useId();
  const subtitleId = useId();
  const current = useRef({ running, onKeepWriting });
  current.current = { running, onKeepWriting };

  useEffect(() => {
    const remembered = document.activeElement instanceof HTMLElement ? document.activeElement : null;
    keepButton.current?.focus();
    const onKey = (event: KeyboardEvent) => {
      if (event.key === "Escape") {
        if (current.current.running) return;
        event.preventDefault();
        current.current.onKeepWriting();
        return;
      }
      if (event.key !== "Tab" || dialog.current === null) return;
      const target = wrapTarget(dialog.current, event.shiftKey, document.activeElement);
      if (target === null) return;
      event.preventDefault();
      target.focus();
    };
    document.addEventListener("keydown", onKey);
    return () => {
      document.removeEventListener("keydown", onKey);
      remembered?.focus();
    };
  }, []);

  const end = async () => {
    if (running) return;
    setMessage(null);
    setRunning(true);
    try {
      if (await onEnd()) return;
      setMessage(kCloseRefusedText);
    } catch (failure) {
      setMessage(`The project could not be saved: ${errorText(failure)}`);
    }
    setRunning(false);
  };

  const editedTitles = summary.editedSceneIds.flatMap((id) => {
    const scene = scenes.get(id);
    return scene === undefined ? [] : [scene.title];
  });
  const rows = [
    ...kActivityRows.map(([key, label]): [string, number] => [label, summary[key]]),
    ["Scenes edited", editedTitles.length] satisfies [string, number],
  ].filter(([, count]) => count > 0);
  const stop = (event: SyntheticEvent) => event.stopPropagation();

  return (
    <div className="ritual-backdrop" onPointerDown={stop} onClick={stop}>
      <div
        ref={dialog}
        className="session-ritual closing-ritual"
        role="dialog"
        aria-modal="true"
        aria-labelledby={titleId}
        aria-describedby={subtitleId}
      >
        <p className="ritual-kicker">Writing session</p>
        <h2 id={titleId}>The desk is left in order.</h2>
        <p id={subtitleId}>Your work is gathered safely for the next visit.</p>
        <dl className="ritual-figures">
          <div>
            <dt>Time writing</dt>
            <dd>{formatSessionDuration(summary.durationMs)}</dd>
          </div>
          <div>
            <dt>Net words</dt>
            <dd>{formatNetChange(summary.netWordChange)}</dd>
          </div>
          <div>
            <dt>Current manuscript total</dt>
            <dd>{summary.totalWords.toLocaleString()} words</dd>
          </div>
        </dl>
        <div className="ritual-activity">
          {rows.length === 0 ? (
            <p>No notes or threads were added.</p>
          ) : (
            rows.map(([label, count]) => (
              <p key={label} className="ritual-activity-row">
                <span>{label}</span> <strong>{count.toLocaleString()}</strong>
              </p>
            ))
          )}
          {editedTitles.length > 0 && <p title={editedTitles.join(", ")}>{editedTitles.join(", ")}</p>}
        </div>
        <div className="ritual-actions">
          <button type="button" ref={keepButton} disabled={running} onClick={onKeepWriting}>
            Keep writing
          </button>
          <button type="button" className="ritual-primary" disabled={running} onClick={() => void end()}>
            {running ? "Saving…" : "End session & return to Library"}
          </button>
        </div>
        {message !== null && (
          <p className="ritual-save-error" role="alert">
            {message}
          </p>
        )}
      </div>
    </div>
  );
}
