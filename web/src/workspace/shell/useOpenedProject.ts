// What every opening of a project starts: the Study-home flag is set and the
// writing session's baseline is taken, once per new project root.
import { useEffect, useRef, useState } from "react";
import type { ProjectGraph } from "../../project";
import { beginWritingSession } from "../session";
import { readStudyHome, writeStudyHome } from "./studyHome";

export function useOpenedProject(graph: ProjectGraph | null) {
  const [studyHome, setStudyHomeState] = useState(readStudyHome);
  const [shownRoot, setShownRoot] = useState<string | null>(null);
  const lastRoot = useRef<string | null>(null);
  const root = graph?.root ?? null;

  // A new project is in the Study from its first render. Left to the effect below, the
  // flag would come one render late, and the whole workspace would be built for a
  // frame first whenever the writer last left the Study for it.
  if (root !== shownRoot) {
    setShownRoot(root);
    if (root !== null) setStudyHomeState(true);
  }

  useEffect(() => {
    if (root === null || root === lastRoot.current || graph === null) return;
    lastRoot.current = root;
    beginWritingSession(graph);
    writeStudyHome(true);
  }, [root, graph]);

  useEffect(() => {
    if (root === null) lastRoot.current = null;
  }, [root]);

  const setStudyHome = (value: boolean) => {
    writeStudyHome(value);
    setStudyHomeState(value);
  };
  return { studyHome, setStudyHome };
}
