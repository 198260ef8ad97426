import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { debounce, startAutosave, type Autosave } from "./autosave";
import { newProjectGraph } from "./newProject";
import { installSaveShortcut, isSaveShortcut } from "./saveShortcut";
import { createProjectStore } from "./store";

beforeEach(() => vi.useFakeTimers());
afterEach(() => vi.useRealTimers());

describe("debounce", () => {
  it("runs once, the given time after the last schedule", () => {
    const run = vi.fn();
    const timer = debounce(run, 1000);
    timer.schedule();
    vi.advanceTimersByTime(900);
    timer.schedule();
    vi.advanceTimersByTime(999);
    expect(run).not.toHaveBeenCalled();
    vi.advanceTimersByTime(1);
    expect(run).toHaveBeenCalledTimes(1);
  });

  it.each([
    ["flush runs a pending call now and only once", (t: ReturnType<typeof debounce>) => t.flush(), 1],
    ["cancel drops it", (t: ReturnType<typeof debounce>) => t.cancel(), 0],
  ])("%s", (_name, act, calls) => {
    const run = vi.fn();
    const timer = debounce(run, 1000);
    timer.schedule();
    act(timer);
    expect(timer.pending()).toBe(false);
    vi.advanceTimersByTime(5000);
    expect(run).toHaveBeenCalledTimes(calls);
  });

  it("flush without a pending call does nothing", () => {
    const run = vi.fn();
    debounce(run, 1000).flush();
    expect(run).not.toHaveBeenCalled();
  });
});

describe("autosave", () => {
  const writes: string[] = [];
  let failNext = false;
  const store = createProjectStore({
    async writeProjectFile(_root, relativePath) {
      if (failNext) {
        failNext = false;
        throw "disk gone";
      }
      writes.push(relativePath);
    },
    async atomicWriteProjectRecords() {},
  });
  let autosave: Autosave;

  beforeEach(() => {
    writes.length = 0;
    store.getState().open(newProjectGraph("/p", "Book"));
    autosave = startAutosave(store);
  });
  afterEach(() => autosave.stop());

  it("saves one second after the last change", async () => {
    store.getState().updateSession({ navigatorWidth: 301 });
    await vi.advanceTimersByTimeAsync(600);
    store.getState().updateSession({ navigatorWidth: 302 });
    await vi.advanceTimersByTimeAsync(999);
    expect(writes).toEqual([]);
    await vi.advanceTimersByTimeAsync(1);
    expect(writes).toEqual([".vellumwick/session.json"]);
    expect(store.getState().saveStatus).toBe("saved");
  });

  /** A change every `everyMs` for `forMs`, so that the quiet time never runs out. */
  async function typeContinuously(forMs: number, everyMs = 200) {
    for (let elapsed = 0; elapsed < forMs; elapsed += everyMs) {
      store.getState().updateSession({ navigatorWidth: 200 + (elapsed / everyMs) % 200 });
      await vi.advanceTimersByTimeAsync(everyMs);
    }
  }

  it("saves continuous changes ten seconds after the first one that is not saved", async () => {
    await typeContinuously(9_800);
    expect(writes).toEqual([]);
    await typeContinuously(200);
    expect(writes).toEqual([".vellumwick/session.json"]);
    // The wait starts again with the first change after that save began.
    await typeContinuously(9_800);
    expect(writes).toHaveLength(1);
    await typeContinuously(400);
    expect(writes).toHaveLength(2);
  });

  it("starts the maximum wait afresh after a save that another caller ran", async () => {
    await typeContinuously(6_000);
    await store.getState().flush();
    expect(writes).toHaveLength(1);
    await typeContinuously(9_800);
    expect(writes).toHaveLength(1);
    await typeContinuously(400);
    expect(writes).toHaveLength(2);
  });

  it("does not retry a failed save by itself; the next change does", async () => {
    failNext = true;
    store.getState().updateSession({ navigatorWidth: 301 });
    await vi.advanceTimersByTimeAsync(1000);
    expect(store.getState().saveStatus).toBe("failed");
    await vi.advanceTimersByTimeAsync(10_000);
    expect(writes).toEqual([]);
    store.getState().updateSession({ navigatorWidth: 302 });
    await vi.advanceTimersByTimeAsync(1000);
    expect(writes).toEqual([".vellumwick/session.json"]);
  });

  it("after a failed save, continuous changes are still saved within the maximum wait", async () => {
    failNext = true;
    await typeContinuously(10_000);
    expect(store.getState().saveStatus).toBe("failed");
    expect(writes).toEqual([]);
    await typeContinuously(10_000);
    expect(writes).toEqual([".vellumwick/session.json"]);
  });

  it("stops saving once stopped, and flush saves a waiting change at once", async () => {
    store.getState().updateSession({ navigatorWidth: 301 });
    autosave.flush();
    await vi.advanceTimersByTimeAsync(0);
    expect(writes).toEqual([".vellumwick/session.json"]);
    autosave.stop();
    store.getState().updateSession({ navigatorWidth: 302 });
    await vi.advanceTimersByTimeAsync(5000);
    expect(writes).toHaveLength(1);
  });

  it("Ctrl+S saves at once and keeps the browser's own save from running", async () => {
    const remove = installSaveShortcut(window, store);
    store.getState().updateSession({ navigatorWidth: 301 });
    const event = new KeyboardEvent("keydown", { key: "s", ctrlKey: true, cancelable: true });
    window.dispatchEvent(event);
    await vi.advanceTimersByTimeAsync(0);
    expect(event.defaultPrevented).toBe(true);
    expect(writes).toEqual([".vellumwick/session.json"]);
    remove();
  });

  it.each([
    [{ key: "s", ctrlKey: true, altKey: false, shiftKey: false }, true],
    [{ key: "S", ctrlKey: true, altKey: false, shiftKey: false }, true],
    [{ key: "s", ctrlKey: false, altKey: false, shiftKey: false }, false],
    [{ key: "s", ctrlKey: true, altKey: true, shiftKey: false }, false],
    [{ key: "s", ctrlKey: true, altKey: false, shiftKey: true }, false],
  ])("isSaveShortcut(%o) is %s", (event, expected) => {
    expect(isSaveShortcut(event)).toBe(expected);
  });
});
