// The pagination run of the open project: debounced after the last relevant change,
// measured in the host, laid out into pages and published as spreads, unless a newer
// change took its revision meanwhile.
import {
  applyChapterOpenings,
  bookGeometryFingerprint,
  kSceneBreakHeight,
  measureBlocks,
  pageTextHeight,
  paginateBlocks,
  pairSpreads,
  PaginationRevision,
  withPageDetails,
  type BookPage,
  type ManuscriptBlock,
} from "../../book";
import { errorText } from "../../app";
import { useProjectStore, type ProjectGraph } from "../../project";
import { useWorkspaceStore } from "./workspaceStore";

/** Milliseconds between the last change and the run. */
export const kPaginationDelayMs = 250;

export const kPaginationFailurePrefix = "Pagination failure: ";

/** What one run lays out: the graph's records as they were when the change came. */
export type PaginationInput = {
  graph: Pick<ProjectGraph, "manifest" | "chapters" | "scenes" | "bookSettings" | "layouts">;
  blocks: readonly ManuscriptBlock[];
};

/**
 * Places the layout directives on the pages. Until directives are laid out the pages
 * pass through unchanged, without warnings.
 */
function applyLayoutDirectives(pages: BookPage[]): { pages: BookPage[]; warnings: Array<[string, string]> } {
  return { pages, warnings: [] };
}

type TaskYield = { scheduler?: { yield?: () => Promise<void> } };

/** A new task of the page's thread, ahead of other waiting tasks, where the page can yield one; else at once. */
const nextTask = (): Promise<void> => (globalThis as TaskYield).scheduler?.yield?.() ?? Promise.resolve();

async function run(input: PaginationInput, host: () => HTMLElement | null, revision: PaginationRevision, current: number) {
  const started = performance.now();
  await document.fonts.ready;
  const element = host();
  if (element === null) return;
  const isCurrent = () => revision.isCurrent(current);
  const measured = await measureBlocks(input.blocks, element, isCurrent);
  if (measured === null) return;
  // Measuring ends inside an animation frame, whose drawing follows in the same task:
  // the layout and the publication run as a task of their own.
  await nextTask();
  if (!isCurrent()) return;
  const { graph } = input;
  const settings = graph.bookSettings;
  const filled = paginateBlocks(measured, { pageHeight: pageTextHeight(settings), sceneBreakHeight: kSceneBreakHeight });
  const opened = applyChapterOpenings(filled, settings, (id) => graph.chapters.get(id)?.bookOptions);
  const placed = applyLayoutDirectives(opened);
  const pages = withPageDetails(placed.pages, input.blocks, graph);
  if (!isCurrent()) return;
  const spreads = pairSpreads(pages);
  const diagnostics = {
    revision: current,
    pageCount: pages.length,
    spreadCount: spreads.length,
    durationMs: Math.round(performance.now() - started),
    geometryFingerprint: bookGeometryFingerprint(settings),
    directiveCount: graph.layouts.directives.length,
    conflictCount: placed.warnings.length,
  };
  useWorkspaceStore.getState().publishPagination(spreads, input.blocks, diagnostics, Object.fromEntries(placed.warnings));
  // Only this run's own failure clears here: a save that failed says so until a save succeeds.
  const project = useProjectStore.getState();
  if (project.error?.startsWith(kPaginationFailurePrefix)) project.setError(null);
}

/**
 * The run's scheduler: each `request` takes the next revision (so that a run still
 * measuring stops at its next check) and starts the 250 ms timer again; `stop`
 * clears a pending timer and ends any run. A failure of a run shows as "Pagination
 * failure: {message}"; the spreads of the last published run stay.
 */
export function paginateOpenBook(host: () => HTMLElement | null) {
  const revision = new PaginationRevision();
  let timer: ReturnType<typeof setTimeout> | undefined;
  return {
    request(input: PaginationInput) {
      clearTimeout(timer);
      const current = revision.next();
      timer = setTimeout(() => {
        run(input, host, revision, current).catch((cause: unknown) => {
          if (!revision.isCurrent(current)) return;
          useProjectStore.getState().setError(kPaginationFailurePrefix + errorText(cause));
        });
      }, kPaginationDelayMs);
    },
    stop() {
      clearTimeout(timer);
      revision.next();
    },
  };
}
