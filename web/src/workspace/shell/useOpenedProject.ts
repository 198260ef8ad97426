// What every opening of a project starts: the Study-home flag is set and the
// writing session's baseline is taken, once per new project root.
import { useEffect, useRef, useState } from "react";
import type { ProjectGraph } from "../../project";
import { beginWritingSession } from "../session";
import { readStudyHome, writeStudyHome } from "./studyHome";

export function useOpenedProject(graph: ProjectGraph | null) {
  const [studyHome, setStudyHomeState] = useState(readStudyHome);
  const lastRoot = useRef<string | null>(null);
  const root = graph?.root ?? null;

  useEffect(() => {
    if (root === null || root === lastRoot.current || graph === null) return;
    lastRoot.current = root;
    beginWritingSession(graph);
    writeStudyHome(true);
    setStudyHomeState(true);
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
