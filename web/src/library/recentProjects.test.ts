import { describe, expect, it } from "vitest";
import {
  forgetRecentProject,
  kRecentProjectsKey,
  lastOpenedProject,
  loadLibrarySort,
  loadRecentProjects,
  markRecentProjectMissing,
  rememberRecentProject,
  sortRecentProjects,
  type KeyValueStorage,
  type RecentProject,
} from "./recentProjects";

function memoryStorage(initial: Record<string, string> = {}): KeyValueStorage & { data: Record<string, string> } {
  const data = { ...initial };
  return { data, getItem: (key) => data[key] ?? null, setItem: (key, value) => void (data[key] = value) };
}

const entry = (path: string, patch: Partial<RecentProject> = {}): RecentProject => ({
  title: path,
  path,
  lastOpenedAt: "2025-03-01T09:00:00.000Z",
  missing: false,
  ...patch,
});

describe("loadRecentProjects", () => {
  it.each([
    ["nothing stored", undefined],
    ["not JSON", "{oops"],
    ["not a list", '{"title":"a"}'],
    ["an entry without a path", '[{"title":"a","lastOpenedAt":"x","missing":false}]'],
  ])("reads %s as an empty list", (_name, text) => {
    const storage = memoryStorage(text === undefined ? {} : { [kRecentProjectsKey]: text });
    expect(loadRecentProjects(storage)).toEqual([]);
  });

  it("reads an empty list when storage itself throws", () => {
    const storage: KeyValueStorage = { getItem: () => { throw new Error("denied"); }, setItem: () => {} };
    expect(loadRecentProjects(storage)).toEqual([]);
  });
});

describe("rememberRecentProject", () => {
  it("keeps eight entries, newest first, dropping the oldest", () => {
    const storage = memoryStorage();
    for (let n = 1; n <= 9; n++) rememberRecentProject(`Book ${n}`, `/p/${n}`, {}, storage);
    expect(loadRecentProjects(storage).map((item) => item.path)).toEqual(
      ["/p/9", "/p/8", "/p/7", "/p/6", "/p/5", "/p/4", "/p/3", "/p/2"],
    );
  });

  it("moves a listed path to the front with one entry and only the fields given", () => {
    const storage = memoryStorage();
    rememberRecentProject("A", "/a", { author: "Ann", wordCount: 12 }, storage);
    markRecentProjectMissing("/a", storage);
    rememberRecentProject("B", "/b", {}, storage);
    rememberRecentProject("A2", "/a", { wordCount: 3, author: undefined }, storage, new Date("2025-05-05T10:00:00.000Z"));
    expect(loadRecentProjects(storage)).toEqual([
      { title: "A2", path: "/a", lastOpenedAt: "2025-05-05T10:00:00.000Z", wordCount: 3, missing: false },
      expect.objectContaining({ path: "/b" }),
    ]);
  });

  it("marks missing and forgets by path only", () => {
    const storage = memoryStorage();
    rememberRecentProject("A", "/a", {}, storage);
    rememberRecentProject("B", "/b", {}, storage);
    markRecentProjectMissing("/a", storage);
    expect(loadRecentProjects(storage).map((item) => [item.path, item.missing])).toEqual([["/b", false], ["/a", true]]);
    forgetRecentProject("/b", storage);
    expect(loadRecentProjects(storage).map((item) => item.path)).toEqual(["/a"]);
  });
});

describe("sortRecentProjects", () => {
  const list = [
    entry("/x/beta", { title: "beta", wordCount: 5, modifiedAt: "2025-01-02T00:00:00.000Z", lastOpenedAt: "2025-01-01T00:00:00.000Z" }),
    entry("/x/Alpha", { title: "Alpha", modifiedAt: "bad", lastOpenedAt: "2025-03-01T00:00:00.000Z" }),
    entry("/y/gamma", { title: "Gamma", wordCount: 50, lastOpenedAt: "nonsense" }),
  ];
  it.each([
    ["title", "", ["Alpha", "beta", "Gamma"]],
    ["words", "", ["Gamma", "beta", "Alpha"]],
    ["modified", "", ["beta", "Alpha", "Gamma"]],
    ["opened", "", ["Alpha", "beta", "Gamma"]],
    ["title", "  /X/ ", ["Alpha", "beta"]],
    ["title", "gam", ["Gamma"]],
    ["title", "nothing", []],
  ] as const)("by %s with query %j", (sort, query, titles) => {
    expect(sortRecentProjects(list, query, sort).map((item) => item.title)).toEqual(titles);
  });

  it("leaves the given list untouched", () => {
    const copy = [...list];
    sortRecentProjects(list, "", "title");
    expect(list).toEqual(copy);
  });
});

describe("lastOpenedProject", () => {
  it("skips missing entries and gives none when all are missing", () => {
    const list = [
      entry("/new", { lastOpenedAt: "2025-04-01T00:00:00.000Z", missing: true }),
      entry("/old", { lastOpenedAt: "2025-01-01T00:00:00.000Z" }),
    ];
    expect(lastOpenedProject(list)?.path).toBe("/old");
    expect(lastOpenedProject([list[0]!])).toBeUndefined();
  });
});

describe("loadLibrarySort", () => {
  it.each([
    [undefined, "opened"],
    ["words", "words"],
    ["Title", "opened"],
  ])("stored %j reads as %s", (stored, expected) => {
    const storage = memoryStorage(stored === undefined ? {} : { "vellumwick-library-sort": stored });
    expect(loadLibrarySort(storage)).toBe(expected);
  });
});
