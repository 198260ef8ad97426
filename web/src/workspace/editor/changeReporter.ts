// When the scene editor hands its changes to its owner. What the owner does with a
// change (the document as JSON, its counts, the store and everything drawn from it)
// costs more than the edit itself, and done at once it holds back the frame that shows
// the key. So the changes are reported after that frame, each in turn, and at once
// when anything may want them sooner: the next key or pointer press, the editor's end,
// or `takePendingEdits` (saving and the stores' changes call it).
import { afterNextFrame } from "../../app";
import { holdPendingEdit } from "../../document";

/** A window that draws no frames (hidden) still reports this soon after a change. */
const kLatestReportMs = 50;

export interface ChangeReporter {
  /** A change was made: report the changes after the next frame, unless sooner. */
  schedule(): void;
  /** Forgets the changes waiting: what they held was replaced. */
  drop(): void;
  /** Reports what is waiting, and stops. */
  dispose(): void;
}

export function changeReporter(report: () => void): ChangeReporter {
  let waiting = false;
  let cancelAfterFrame: (() => void) | undefined;
  let latest: ReturnType<typeof setTimeout> | undefined;
  const drop = () => {
    waiting = false;
    cancelAfterFrame?.();
    clearTimeout(latest);
    cancelAfterFrame = latest = undefined;
  };
  const now = () => {
    if (!waiting) return;
    drop();
    report();
  };
  const release = holdPendingEdit(now);
  // Capture, ahead of whatever the press does with the document.
  document.addEventListener("keydown", now, true);
  document.addEventListener("pointerdown", now, true);
  return {
    schedule() {
      if (waiting) return;
      waiting = true;
      cancelAfterFrame = afterNextFrame(now);
      latest = setTimeout(now, kLatestReportMs);
    },
    drop,
    dispose() {
      now();
      release();
      document.removeEventListener("keydown", now, true);
      document.removeEventListener("pointerdown", now, true);
    },
  };
}
