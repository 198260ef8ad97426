// The root component's side of pagination: whether it is active, the block list of
// the book, and a run requested whenever what it lays out changes.
import { useCallback, useEffect, useMemo, useRef, useState } from "react";
import { bookGeometryFingerprint, buildBookBlocks } from "../../book";
import type { ProjectGraph, WorkspaceMode } from "../../project";
import { paginateOpenBook } from "./paginateOpenBook";

const kPaginatedModes: ReadonlySet<WorkspaceMode> = new Set(["book", "design", "export"]);

/** Pagination runs while the reader is open, or while the shell shows the book, design or export view. */
export function paginationActive(graph: Pick<ProjectGraph, "session"> | null, readerOn: boolean): boolean {
  if (graph === null) return false;
  return readerOn || kPaginatedModes.has(graph.session.workspaceMode);
}

/**
 * Runs pagination for `graph` while it is active; returns whether it is and the ref
 * for the measuring host, which the caller renders while active.
 */
export function usePagination(graph: ProjectGraph | null, readerOn: boolean) {
  const active = paginationActive(graph, readerOn);
  const [host, setHost] = useState<HTMLDivElement | null>(null);
  const hostRef = useRef<HTMLDivElement | null>(null);
  hostRef.current = host;
  const scheduler = useMemo(() => paginateOpenBook(() => hostRef.current), []);

  const manifest = graph?.manifest;
  const chapters = graph?.chapters;
  const scenes = graph?.scenes;
  const includeLooseScenes = graph?.bookSettings.manuscript.includeLooseScenes ?? false;
  // Made again only when the manuscript's order, chapters, scenes or the loose-scene setting change.
  const blocks = useMemo(
    () => (active && manifest && chapters && scenes ? buildBookBlocks({ manifest, chapters, scenes }, includeLooseScenes) : null),
    [active, manifest, chapters, scenes, includeLooseScenes],
  );
  const settings = graph?.bookSettings;
  const fingerprint = settings === undefined ? "" : bookGeometryFingerprint(settings);
  const layouts = graph?.layouts;
  const latest = useRef(graph);
  latest.current = graph;

  useEffect(() => {
    const current = latest.current;
    if (!active || blocks === null || host === null || current === null) {
      scheduler.stop();
      return;
    }
    scheduler.request({ graph: current, blocks });
  }, [active, blocks, layouts, fingerprint, host, scheduler]);

  useEffect(() => () => scheduler.stop(), [scheduler]);

  const ref = useCallback((element: HTMLDivElement | null) => setHost(element), []);
  return { active, hostRef: ref, typography: settings?.typography };
}
