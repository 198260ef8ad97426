import { act, cleanup, fireEvent, render, screen } from "@testing-library/react";
import { afterEach, describe, expect, it, vi } from "vitest";
import type { Scene, WritingSessionSummary } from "../../project";
import { ClosingRitual, kCloseRefusedText } from "./ClosingRitual";

afterEach(cleanup);

const summary = (patch: Partial<WritingSessionSummary> = {}): WritingSessionSummary => ({
  startedAt: "2025-01-01T10:00:00.000Z",
  endedAt: "2025-01-01T10:30:00.000Z",
  durationMs: 30 * 60_000,
  wordsAdded: 120,
  wordsRemoved: 20,
  netWordChange: 100,
  editedSceneIds: [],
  notesCreated: 0,
  threadsCreated: 0,
  threadsResolved: 0,
  totalWords: 1500,
  ...patch,
});
const scenes = new Map([["s1", { title: "Harbour" } as Scene], ["s2", { title: "Tower" } as Scene]]);

function show(patch: Partial<WritingSessionSummary> = {}, onEnd = vi.fn(async () => true), onKeepWriting = vi.fn()) {
  render(<ClosingRitual summary={summary(patch)} scenes={scenes} onEnd={onEnd} onKeepWriting={onKeepWriting} />);
  return { onEnd, onKeepWriting };
}

describe("ClosingRitual", () => {
  it("shows the texts and figures of the session", () => {
    show();
    const dialog = screen.getByRole("dialog", { name: "The desk is left in order." });
    expect(dialog.getAttribute("aria-describedby")).toBe(screen.getByText("Your work is gathered safely for the next visit.").id);
    for (const text of ["Writing session", "Time writing", "30 minutes", "+100 words", `${(1500).toLocaleString()} words`, "No notes or threads were added."]) {
      expect(screen.getByText(text)).toBeTruthy();
    }
    expect(document.activeElement).toBe(screen.getByRole("button", { name: "Keep writing" }));
  });

  it("lists edited scenes that still exist, and counts them", () => {
    show({ editedSceneIds: ["s1", "gone", "s2"], notesCreated: 2 });
    expect(screen.getByText("Harbour, Tower").getAttribute("title")).toBe("Harbour, Tower");
    expect(screen.getByText("Scenes edited").nextElementSibling?.textContent).toBe("2");
    expect(screen.getByText("Notes created").nextElementSibling?.textContent).toBe("2");
    expect(screen.queryByText("Threads created")).toBeNull();
  });

  it.each([
    [0, "No change"],
    [-1234, `\u2212${(1234).toLocaleString()} words`],
  ])("reads a net change of %i as %s", (net, text) => {
    show({ netWordChange: net });
    expect(screen.getByText(text)).toBeTruthy();
  });

  it.each([
    ["a refused close", async () => false, kCloseRefusedText],
    ["a thrown failure", async () => Promise.reject("disk gone"), "The project could not be saved: disk gone"],
  ])("shows %s and gives the buttons back", async (_name, onEnd, text) => {
    show({}, vi.fn(onEnd));
    await act(async () => fireEvent.click(screen.getByRole("button", { name: "End session & return to Library" })));
    expect(screen.getByRole("alert").textContent).toBe(text);
    expect(screen.getByRole("button", { name: "Keep writing" }).hasAttribute("disabled")).toBe(false);
  });

  it("shows Saving… and ignores Escape while the end runs", async () => {
    let finish: (closed: boolean) => void = () => undefined;
    const { onKeepWriting } = show({}, vi.fn(() => new Promise<boolean>((resolve) => (finish = resolve))));
    fireEvent.click(screen.getByRole("button", { name: "End session & return to Library" }));
    expect(screen.getByRole("button", { name: "Saving…" }).hasAttribute("disabled")).toBe(true);
    fireEvent.keyDown(document, { key: "Escape" });
    expect(onKeepWriting).not.toHaveBeenCalled();
    await act(async () => finish(true));
  });

  it("acts as Keep writing on Escape and keeps Tab inside the dialog", () => {
    const { onKeepWriting } = show();
    const keep = screen.getByRole("button", { name: "Keep writing" });
    const end = screen.getByRole("button", { name: "End session & return to Library" });
    end.focus();
    fireEvent.keyDown(document, { key: "Tab" });
    expect(document.activeElement).toBe(keep);
    fireEvent.keyDown(document, { key: "Tab", shiftKey: true });
    expect(document.activeElement).toBe(end);
    fireEvent.keyDown(document, { key: "Escape" });
    expect(onKeepWriting).toHaveBeenCalledOnce();
  });
});
