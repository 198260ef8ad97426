// Searching and ordering the index's summaries, as the world browser lists them.
import type { WorldIndex, WorldSummary, WorldTypeFilter } from "./worldRecords";

export const kWorldSorts = ["name", "updated", "created", "category", "type"] as const;
export type WorldSort = (typeof kWorldSorts)[number];

export type WorldFilterOptions = {
  /** Found anywhere in the name, subtitle, summary, category or a tag, ignoring case. */
  query?: string;
  type?: WorldTypeFilter;
  /** The category exactly. */
  category?: string;
  /** One of the tags, ignoring case. */
  tag?: string;
  /** Any text not among the sorts orders by name. */
  sort?: WorldSort | string;
};

// The platform's locale-aware comparison; one collator serves every call.
const collator = new Intl.Collator();

const lower = (text: string) => text.toLocaleLowerCase();

/** A summary's searched texts lower-cased: its name, subtitle, summary, category, then its tags. */
type SearchTexts = { texts: string[]; tags: string[] };

// Summaries and indexes are replaced, never changed, so what is worked out from one
// object holds as long as it lives: a search per keystroke then only compares.
const searchTextsOf = new WeakMap<WorldSummary, SearchTexts>();
const sortedOf = new WeakMap<WorldIndex["summaries"], Map<WorldSort, WorldSummary[]>>();

function searchTexts(summary: WorldSummary): SearchTexts {
  let found = searchTextsOf.get(summary);
  if (found === undefined) {
    const tags = summary.tags.map(lower);
    const texts = [summary.name, summary.subtitle, summary.summary, summary.category].flatMap((text) =>
      text === undefined ? [] : [lower(text)],
    );
    found = { texts: [...texts, ...tags], tags };
    searchTextsOf.set(summary, found);
  }
  return found;
}

type Compare = (a: WorldSummary, b: WorldSummary) => number;

const kOrders: Record<WorldSort, Compare> = {
  // Timestamps may differ in precision, so they compare as times; the newest first.
  updated: (a, b) => Date.parse(b.updatedAt) - Date.parse(a.updatedAt),
  created: (a, b) => Date.parse(b.createdAt) - Date.parse(a.createdAt),
  category: (a, b) => collator.compare(a.category ?? "", b.category ?? ""),
  type: (a, b) => collator.compare(a.type, b.type),
  name: (a, b) => collator.compare(a.name, b.name),
};

/**
 * Every summary of the index (listed in an order list or not) that passes the type,
 * category, tag and query filters, sorted by `sort` ("name" by default).
 */
export function filterWorldSummaries(index: WorldIndex, options: WorldFilterOptions = {}): WorldSummary[] {
  const { query = "", type = "all", category = "", tag = "", sort = "name" } = options;
  const wanted = lower(query);
  const wantedTag = lower(tag);
  // The sort is stable, so sorting every summary once and keeping the order while
  // filtering gives what sorting the survivors would.
  return sortedSummaries(index, Object.hasOwn(kOrders, sort) ? (sort as WorldSort) : "name").filter((summary) => {
    if (type !== "all" && summary.type !== type) return false;
    if (category !== "" && summary.category !== category) return false;
    if (wanted === "" && wantedTag === "") return true;
    const { texts, tags } = searchTexts(summary);
    return (wantedTag === "" || tags.includes(wantedTag)) && (wanted === "" || texts.some((text) => text.includes(wanted)));
  });
}

/** Every summary of the index in the order of `sort`, worked out once per index. */
function sortedSummaries(index: WorldIndex, sort: WorldSort): WorldSummary[] {
  let bySort = sortedOf.get(index.summaries);
  if (bySort === undefined) {
    bySort = new Map();
    sortedOf.set(index.summaries, bySort);
  }
  let sorted = bySort.get(sort);
  if (sorted === undefined) {
    sorted = Object.values(index.summaries).sort(kOrders[sort]);
    bySort.set(sort, sorted);
  }
  return sorted;
}
