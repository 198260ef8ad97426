import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { buildBookBlocks, emptyPaginationDiagnostics } from "../../book";
import { newProjectGraph, useProjectStore } from "../../project";
import { kPaginationDelayMs, paginateOpenBook } from "./paginateOpenBook";
import { useWorkspaceStore } from "./workspaceStore";

// Line ends need a layout engine (the browser tests have one); here every block
// measures as one line, which is all the scheduling below needs.
const graph = newProjectGraph("/book", "Book");
const input = () => ({ graph, blocks: buildBookBlocks(graph, false) });

let host: HTMLDivElement;

beforeEach(() => {
  vi.useFakeTimers();
  Object.defineProperty(document, "fonts", { configurable: true, value: { ready: Promise.resolve() } });
  // jsdom lays nothing out: a range has no rectangles.
  Range.prototype.getClientRects ??= () => [] as unknown as DOMRectList;
  host = document.createElement("div");
  document.body.append(host);
  useProjectStore.getState().open(graph);
  useWorkspaceStore.setState({ spreads: [], paginationDiagnostics: emptyPaginationDiagnostics() });
});

afterEach(() => {
  vi.useRealTimers();
  host.remove();
});

/** Lets the timer fire and the run's awaits settle. */
async function elapse(ms: number) {
  await vi.advanceTimersByTimeAsync(ms);
}

describe("paginateOpenBook", () => {
  it("publishes once, 250 ms after the last of several quick requests", async () => {
    const publish = vi.spyOn(useWorkspaceStore.getState(), "publishPagination");
    const scheduler = paginateOpenBook(() => host);
    scheduler.request(input());
    await elapse(100);
    scheduler.request(input());
    await elapse(100);
    scheduler.request(input());
    await elapse(kPaginationDelayMs - 1);
    expect(publish).not.toHaveBeenCalled();
    await elapse(1);
    expect(publish).toHaveBeenCalledTimes(1);
    expect(useWorkspaceStore.getState().paginationDiagnostics).toMatchObject({ revision: 3, pageCount: 1, spreadCount: 1 });
    publish.mockRestore();
  });

  it.each([
    ["Pagination failure: Could not measure block b", null],
    ["Save failed: disk full", "Save failed: disk full"],
  ])("a good run leaves the banner %j as %j", async (text, after) => {
    useProjectStore.getState().setError(text);
    paginateOpenBook(() => host).request(input());
    await elapse(kPaginationDelayMs);
    expect(useProjectStore.getState().error).toBe(after);
  });

  it("publishes nothing once stopped, nor when the host is gone", async () => {
    const stopped = paginateOpenBook(() => host);
    stopped.request(input());
    stopped.stop();
    paginateOpenBook(() => null).request(input());
    await elapse(kPaginationDelayMs * 2);
    expect(useWorkspaceStore.getState().spreads).toEqual([]);
    expect(useWorkspaceStore.getState().paginationDiagnostics.revision).toBe(0);
  });
});
