import { afterEach, describe, expect, it } from "vitest";
import { installFakeBridge, type FakeBridge } from "../../app/testing";
import { loadRecentProjects } from "../../library";
import { newProjectGraph, useProjectStore, type WritingSessionSummary } from "../../project";
import { useFocusStore } from "../focus";
import { beginWritingSession, closeProject } from "./sessionActions";
import { useWritingSessionStore } from "./sessionStore";

let bridge: FakeBridge | undefined;

afterEach(() => {
  bridge?.remove();
  useProjectStore.getState().close();
  useWritingSessionStore.getState().end();
  localStorage.clear();
});

/** Opens a new book at /a on the page's stores and begins its session; saves go to a fake bridge. */
function openBook(failWrites = false): Map<string, unknown> {
  const written = new Map<string, unknown>();
  bridge = installFakeBridge((name, args) => {
    if (name !== "write_project_file") throw `unexpected command ${name}`;
    if (failWrites) throw "Disk full (os error 28)";
    const { relativePath, contents } = args as { relativePath: string; contents: string };
    written.set(relativePath, JSON.parse(contents));
    return null;
  });
  const graph = newProjectGraph("/a", "Lantern", "Ann");
  useProjectStore.getState().open(graph);
  beginWritingSession(graph);
  return written;
}

const heldSummary: WritingSessionSummary = {
  startedAt: "2025-03-01T09:00:00.000Z", endedAt: "2025-03-01T09:01:00.000Z", durationMs: 60000,
  wordsAdded: 4, wordsRemoved: 1, netWordChange: 3, editedSceneIds: ["sc_001"], notesCreated: 0,
  threadsCreated: 0, threadsResolved: 0, totalWords: 3,
};

describe("closeProject", () => {
  it("writes only the session with its summary and count, then closes, remembers the book and ends the session", async () => {
    const written = openBook();
    useFocusStore.getState().setWickglassActive(true);
    expect(await closeProject()).toBe(true);
    expect([...written.keys()]).toEqual([".vellumwick/session.json"]);
    expect(written.get(".vellumwick/session.json")).toMatchObject({
      completedSessionCount: 1,
      lastWritingSession: { netWordChange: 0, totalWords: 0 },
    });
    expect(useProjectStore.getState().graph).toBeNull();
    expect(loadRecentProjects()[0]).toMatchObject({ title: "Lantern", path: "/a", author: "Ann" });
    expect(useWritingSessionStore.getState().tracker).toBeNull();
    expect(useFocusStore.getState().wickglassActive).toBe(false);
  });

  it("stores the summary the closing ritual holds", async () => {
    const written = openBook();
    useWritingSessionStore.getState().hold(heldSummary);
    expect(await closeProject()).toBe(true);
    expect(written.get(".vellumwick/session.json")).toMatchObject({ lastWritingSession: heldSummary });
  });

  it("stays open with the banner when the save fails, and a retry counts the session once", async () => {
    openBook(true);
    expect(await closeProject()).toBe(false);
    expect(await closeProject()).toBe(false);
    const state = useProjectStore.getState();
    expect(state.graph?.session.completedSessionCount).toBe(1);
    expect(state.error).toBe("Save failed: Disk full (os error 28)");
    expect(useWritingSessionStore.getState().tracker).not.toBeNull();
    expect(loadRecentProjects()).toEqual([]);
  });
});
