// The library's list of recently used projects, kept in the web view's local storage.
// Every function reads the list afresh and writes it back whole, so two views of the
// list can never drift apart.
import { z } from "zod";
import { ProjectIdentity } from "../project";

export const kRecentProjectsKey = "vellumwick-recent-projects-v1";
export const kLibrarySortKey = "vellumwick-library-sort";
export const kRecentProjectLimit = 8;

export const RecentProject = z.object({
  title: z.string(),
  path: z.string(),
  lastOpenedAt: z.string(),
  author: z.string().optional(),
  modifiedAt: z.string().optional(),
  wordCount: z.number().optional(),
  identity: ProjectIdentity.optional(),
  missing: z.boolean(),
});
export type RecentProject = z.infer<typeof RecentProject>;

export type RecentExtras = Partial<Pick<RecentProject, "author" | "modifiedAt" | "wordCount" | "identity">>;

export const kLibrarySorts = ["opened", "modified", "title", "words"] as const;
export type LibrarySort = (typeof kLibrarySorts)[number];

/** The storage the list lives in; tests pass their own. */
export type KeyValueStorage = Pick<Storage, "getItem" | "setItem">;

const RecentList = z.array(RecentProject);

/** The stored list, or an empty one when the text is absent, unreadable or not a list of entries. */
export function loadRecentProjects(storage: KeyValueStorage = localStorage): RecentProject[] {
  try {
    const text = storage.getItem(kRecentProjectsKey);
    if (text === null) return [];
    const parsed = RecentList.safeParse(JSON.parse(text));
    return parsed.success ? parsed.data : [];
  } catch {
    return [];
  }
}

function store(list: RecentProject[], storage: KeyValueStorage): void {
  storage.setItem(kRecentProjectsKey, JSON.stringify(list));
}

/**
 * Puts a fresh entry for `path` first (stamped now, not missing, carrying only the
 * extras given), drops every older entry of that path and keeps the first 8.
 */
export function rememberRecentProject(
  title: string,
  path: string,
  extras: RecentExtras = {},
  storage: KeyValueStorage = localStorage,
  now: Date = new Date(),
): void {
  const defined = Object.fromEntries(Object.entries(extras).filter(([, value]) => value !== undefined));
  const entry: RecentProject = { title, path, lastOpenedAt: now.toISOString(), ...defined, missing: false };
  const rest = loadRecentProjects(storage).filter((item) => item.path !== path);
  store([entry, ...rest].slice(0, kRecentProjectLimit), storage);
}

/** Marks the entry of `path` missing; nothing when there is none. */
export function markRecentProjectMissing(path: string, storage: KeyValueStorage = localStorage): void {
  store(
    loadRecentProjects(storage).map((item) => (item.path === path ? { ...item, missing: true } : item)),
    storage,
  );
}

/** Removes the entry of `path`. */
export function forgetRecentProject(path: string, storage: KeyValueStorage = localStorage): void {
  store(
    loadRecentProjects(storage).filter((item) => item.path !== path),
    storage,
  );
}

/** The stored sort key; "opened" when nothing valid is stored. */
export function loadLibrarySort(storage: KeyValueStorage = localStorage): LibrarySort {
  try {
    const value = storage.getItem(kLibrarySortKey);
    return (kLibrarySorts as readonly string[]).includes(value ?? "") ? (value as LibrarySort) : "opened";
  } catch {
    return "opened";
  }
}

function timeOf(text: string | undefined): number {
  if (text === undefined) return 0;
  const time = Date.parse(text);
  return Number.isNaN(time) ? 0 : time;
}

/**
 * The entries whose title and path (joined by a space) contain the trimmed query,
 * both lower-cased by the locale (all entries for an empty query), sorted by `sort`:
 * "title" A to Z by locale comparison, "words" largest first (absent as 0),
 * "modified" and "opened" newest first (absent or unparsable times as 0). Stable.
 */
export function sortRecentProjects(list: readonly RecentProject[], query: string, sort: LibrarySort): RecentProject[] {
  const needle = query.trim().toLocaleLowerCase();
  const kept = list.filter((item) => `${item.title} ${item.path}`.toLocaleLowerCase().includes(needle));
  const compare: Record<LibrarySort, (a: RecentProject, b: RecentProject) => number> = {
    title: (a, b) => a.title.localeCompare(b.title),
    words: (a, b) => (b.wordCount ?? 0) - (a.wordCount ?? 0),
    modified: (a, b) => timeOf(b.modifiedAt) - timeOf(a.modifiedAt),
    opened: (a, b) => timeOf(b.lastOpenedAt) - timeOf(a.lastOpenedAt),
  };
  return kept.sort(compare[sort]);
}

/** The most recently opened entry that is not missing, or undefined. */
export function lastOpenedProject(list: readonly RecentProject[]): RecentProject | undefined {
  return sortRecentProjects(
    list.filter((item) => !item.missing),
    "",
    "opened",
  )[0];
}
