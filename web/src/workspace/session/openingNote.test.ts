import { expect, it } from "vitest";
import type { SessionNote } from "../../project";
import { noteForNextTime } from "./openingNote";

const note = (id: string, createdAt: string, extra: Partial<SessionNote> = {}): SessionNote => ({
  id, text: id, pinned: false, completed: false, createdAt, updatedAt: createdAt, ...extra,
});

it.each([
  ["none", [], null],
  ["the newest open one", [note("a", "2025-01-02T00:00:00.000Z"), note("b", "2025-01-01T00:00:00.000Z")], "a"],
  ["the later on a tie", [note("a", "2025-01-01T00:00:00.000Z"), note("b", "2025-01-01T00:00:00.000Z")], "b"],
  ["not a completed one", [note("a", "2025-01-01T00:00:00.000Z"), note("b", "2025-01-03T00:00:00.000Z", { completed: true })], "a"],
  ["not another scene's", [note("a", "2025-01-01T00:00:00.000Z", { sceneId: "s2" }), note("b", "2024-01-01T00:00:00.000Z", { sceneId: "s1" })], "b"],
])("chooses %s", (_name, notes, id) => {
  expect(noteForNextTime(notes, "s1")?.id ?? null).toBe(id);
});
