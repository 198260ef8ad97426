// What every opening of a project starts: the Study-home flag is set and the
// writing session's baseline is taken, once per new project root.
import { useLayoutEffect, useRef, useState } from "react";
import { useProjectStore } from "../../project";
import { beginWritingSession } from "../session";
import { readStudyHome, writeStudyHome } from "./studyHome";

/** `root` is the open project's, undefined while none is open. */
export function useOpenedProject(root: string | undefined) {
  const [studyHome, setStudyHomeState] = useState(readStudyHome);
  const [shownRoot, setShownRoot] = useState<string | undefined>(undefined);
  const lastRoot = useRef<string | undefined>(undefined);

  // A new project is in the Study from its first render. Left to the effect below, the
  // flag would come one render late, and the whole workspace would be built for a
  // frame first whenever the writer last left the Study for it.
  if (root !== shownRoot) {
    setShownRoot(root);
    if (root !== undefined) setStudyHomeState(true);
  }

  // A layout effect, so that the session's soundscape is adopted before the Study's own
  // effects apply the sound rule of its light.
  useLayoutEffect(() => {
    if (root === lastRoot.current) return;
    lastRoot.current = root;
    // The graph as it stands when the root first shows, read here so that its later changes pass this by.
    const graph = useProjectStore.getState().graph;
    if (root === undefined || graph === null) return;
    beginWritingSession(graph);
    writeStudyHome(true);
  }, [root]);

  const setStudyHome = (value: boolean) => {
    writeStudyHome(value);
    setStudyHomeState(value);
  };
  return { studyHome, setStudyHome };
}
