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

function matchesQuery(summary: WorldSummary, query: string): boolean {
  if (lower(summary.name).includes(query)) return true;
  if (summary.subtitle !== undefined && lower(summary.subtitle).includes(query)) return true;
  if (summary.summary !== undefined && lower(summary.summary).includes(query)) return true;
  if (summary.category !== undefined && lower(summary.category).includes(query)) return true;
  return summary.tags.some((tag) => lower(tag).includes(query));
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
  const found = Object.values(index.summaries).filter(
    (summary) =>
      (type === "all" || summary.type === type) &&
      (category === "" || summary.category === category) &&
      (wantedTag === "" || summary.tags.some((own) => lower(own) === wantedTag)) &&
      (wanted === "" || matchesQuery(summary, wanted)),
  );
  const order = Object.hasOwn(kOrders, sort) ? kOrders[sort as WorldSort] : kOrders.name;
  return found.sort(order);
}
