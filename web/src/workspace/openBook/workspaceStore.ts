// The workspace's own state of the Open Book, never written to the project: the
// published spreads with the current one, and what the last pagination run left.
import { create } from "zustand";
import { emptyPaginationDiagnostics, type BookSpread, type ManuscriptBlock, type PaginationDiagnostics } from "../../book";

export type WorkspaceStoreState = {
  spreads: BookSpread[];
  spreadIndex: number;
  /** The diagnostics of the last published run; its empty form before the first. */
  paginationDiagnostics: PaginationDiagnostics;
  /** The blocks the published spreads were laid out from, by id. */
  bookBlocks: ReadonlyMap<string, ManuscriptBlock>;
  /** The layout warning of each directive by its id, from the last published run. */
  layoutWarnings: Readonly<Record<string, string>>;
  /** Replaces the spreads and goes back to the first. */
  setSpreads(spreads: BookSpread[]): void;
  setSpreadIndex(index: number): void;
  /** Publishes a run: its spreads (the index back to 0), diagnostics and warnings together. */
  publishPagination(
    spreads: BookSpread[],
    blocks: readonly ManuscriptBlock[],
    diagnostics: PaginationDiagnostics,
    warnings: Record<string, string>,
  ): void;
};

export const useWorkspaceStore = create<WorkspaceStoreState>()((set) => ({
  spreads: [],
  spreadIndex: 0,
  paginationDiagnostics: emptyPaginationDiagnostics(),
  bookBlocks: new Map(),
  layoutWarnings: {},
  setSpreads: (spreads) => set({ spreads, spreadIndex: 0 }),
  setSpreadIndex: (spreadIndex) => set({ spreadIndex }),
  publishPagination: (spreads, blocks, paginationDiagnostics, layoutWarnings) =>
    set({ spreads, spreadIndex: 0, bookBlocks: new Map(blocks.map((block) => [block.id, block])), paginationDiagnostics, layoutWarnings }),
}));
