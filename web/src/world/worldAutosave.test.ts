import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { recordingWorldCommands, testEntity, testIndex } from "./testing";
import { startWorldAutosave, type WorldSaveTarget } from "./worldAutosave";
import type { WorldIndex } from "./worldRecords";
import { createWorldRecordStore } from "./worldRecordStore";

beforeEach(() => vi.useFakeTimers());
afterEach(() => vi.useRealTimers());

function setUp(open = true) {
  const commands = recordingWorldCommands();
  const store = createWorldRecordStore(commands);
  let index: WorldIndex = testIndex();
  const listeners = new Set<() => void>();
  const target: WorldSaveTarget = { root: "/p", readIndex: () => index, onIndex: (next) => (index = next) };
  const autosave = startWorldAutosave(store, {
    target: () => (open ? target : null),
    subscribeIndex(listener) {
      listeners.add(listener);
      return () => listeners.delete(listener);
    },
  });
  const indexChanged = () => listeners.forEach((listener) => listener());
  const writes = () => commands.calls.filter((call) => call.command === "write").length;
  return { commands, store, autosave, indexChanged, writes };
}

describe("the world autosave", () => {
  it("saves 800 ms after the last change to a record or to the index", async () => {
    const t = setUp();
    t.store.getState().put(testEntity("character", "char_a"));
    await vi.advanceTimersByTimeAsync(700);
    t.store.getState().patch("char_a", { name: "B" });
    await vi.advanceTimersByTimeAsync(700);
    t.indexChanged();
    await vi.advanceTimersByTimeAsync(799);
    expect(t.writes()).toBe(0);
    await vi.advanceTimersByTimeAsync(1);
    expect(t.writes()).toBe(1);
    expect(t.store.getState().saveStatus).toBe("saved");
    t.autosave.stop();
  });

  it("waits for the next change after a failure, and does nothing without a project", async () => {
    const t = setUp();
    t.commands.failures.set("write", "Disk gone");
    t.store.getState().put(testEntity("character", "char_a"));
    await vi.advanceTimersByTimeAsync(800);
    expect(t.store.getState().saveStatus).toBe("failed");
    await vi.advanceTimersByTimeAsync(5000);
    expect(t.writes()).toBe(1);
    t.commands.failures.clear();
    t.store.getState().patch("char_a", { name: "B" });
    await vi.advanceTimersByTimeAsync(800);
    expect(t.writes()).toBe(2);
    t.autosave.stop();

    const closed = setUp(false);
    closed.store.getState().put(testEntity("character", "char_a"));
    await vi.advanceTimersByTimeAsync(2000);
    expect(closed.writes()).toBe(0);
    closed.autosave.stop();
  });

  it("can be flushed at once and stopped", async () => {
    const t = setUp();
    t.store.getState().put(testEntity("character", "char_a"));
    t.autosave.flush();
    await vi.advanceTimersByTimeAsync(0);
    expect(t.writes()).toBe(1);
    t.store.getState().patch("char_a", { name: "B" });
    t.autosave.stop();
    await vi.advanceTimersByTimeAsync(2000);
    expect(t.writes()).toBe(1);
  });
});
