// The script engine compiles the Study's code the first time it runs: the room's first
// render after an opening took about 25 ms longer than any later one. One room, with
// the editor its owner gives, rendered hidden and taken down at once while the library
// is idle, pays that before the writer opens a book. Its effects run once too: the
// room list is read and dropped; nothing is written.
import type { ReactNode } from "react";
import { flushSync } from "react-dom";
import { createRoot } from "react-dom/client";
import { kDefaultRoomTemplateId } from "./roomTemplateIds";
import { StudyWorkspace, type StudyWorkspaceProps } from "./StudyWorkspace";

const ignore = () => {};

/** A Study over a one-scene outline, with sound off and every callback doing nothing. */
export const kSampleStudyProps: StudyWorkspaceProps = {
  sceneId: "sc_warm",
  sceneTitle: "Scene",
  wordCount: 0,
  outline: [{ id: "ch_warm", title: "Chapter", scenes: [{ id: "sc_warm", title: "Scene" }] }],
  saveStatus: "saved",
  activeRoomTemplateId: kDefaultRoomTemplateId,
  reduceMotion: false,
  hotspotHints: "until-learned",
  ambientSound: false,
  soundscapeId: "",
  ambientVolume: 0,
  soundscapes: [],
  editor: null,
  onSound: ignore,
  onSoundscape: ignore,
  onVolume: ignore,
  onHotspotHints: ignore,
  onEndSession: ignore,
  onScene: ignore,
  onRoomTemplate: ignore,
  onOpenBook: ignore,
  onFeature: ignore,
  onExit: ignore,
};

/** Renders a Study over a one-scene outline holding `editor`, hidden, and unmounts it; a failure only means no head start. */
export function warmStudyCode(editor: ReactNode = null): void {
  const host = document.createElement("div");
  host.style.cssText = "position:fixed;inset:0;visibility:hidden;pointer-events:none;contain:strict";
  host.inert = true;
  document.body.append(host);
  const root = createRoot(host, { onUncaughtError: ignore, onCaughtError: ignore });
  try {
    flushSync(() => root.render(<StudyWorkspace {...kSampleStudyProps} editor={editor} />));
    // Laid out once too, so that the room's styles are matched before its first real frame.
    void host.offsetHeight;
  } catch {
    // The real Study reports its own problems when it is shown.
  } finally {
    root.unmount();
    host.remove();
  }
}
