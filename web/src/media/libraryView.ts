// What the library dialog lists: its tag choices, the filters and the sort orders.
import type { MediaAsset } from "./mediaAsset";
import { orderedAssets, type MediaIndex } from "./mediaIndex";

export const kMediaStatusFilters = ["All images", "Unused Images", "Missing Images"] as const;
export type MediaStatusFilter = (typeof kMediaStatusFilters)[number];

export const kMediaSorts = ["Newest", "Title", "Filename", "Dimensions"] as const;
export type MediaSort = (typeof kMediaSorts)[number];

/** "All tags": no tag filter. */
export const kAllTags = "All tags";

export interface LibraryFilter {
  /** Looked for, ignoring case, in the title followed by a space and the original file name. */
  readonly search: string;
  /** A tag the record must carry, or `kAllTags`. */
  readonly tag: string;
  readonly status: MediaStatusFilter;
}

/** The name an image goes by: its title, else its original file name. */
export function assetName(asset: MediaAsset): string {
  return asset.title || asset.originalFilename;
}

/** Every tag of the listed records, each once, in the order first seen. */
export function libraryTags(index: MediaIndex): string[] {
  const tags = new Set<string>();
  for (const asset of orderedAssets(index)) for (const tag of asset.tags) tags.add(tag);
  return [...tags];
}

/** The listed records that pass `filter`, in `mediaOrder` order; `unused` and `missing` are id sets. */
export function filterLibrary(
  index: MediaIndex,
  filter: LibraryFilter,
  unused: ReadonlySet<string>,
  missing: ReadonlySet<string>,
): MediaAsset[] {
  const needle = filter.search.toLowerCase();
  return orderedAssets(index).filter((asset) => {
    if (needle !== "" && !`${asset.title ?? ""} ${asset.originalFilename}`.toLowerCase().includes(needle)) return false;
    if (filter.tag !== kAllTags && !asset.tags.includes(filter.tag)) return false;
    if (filter.status === "Unused Images" && !unused.has(asset.id)) return false;
    if (filter.status === "Missing Images" && !missing.has(asset.id)) return false;
    return true;
  });
}

const area = (asset: MediaAsset) => (asset.width ?? 0) * (asset.height ?? 0);

/**
 * `assets` sorted by `sort`, ties keeping their order: "Newest" by `importedAt`, latest
 * first; "Title" by the name it goes by and "Filename" by the original file name, both
 * with `compare` (the user's locale collation); "Dimensions" by width × height, largest
 * first, an unknown dimension counting as 0.
 */
export function sortLibrary(
  assets: readonly MediaAsset[],
  sort: MediaSort,
  compare: (a: string, b: string) => number = new Intl.Collator().compare,
): MediaAsset[] {
  const sorted = [...assets];
  switch (sort) {
    case "Newest":
      return sorted.sort((a, b) => (a.importedAt < b.importedAt ? 1 : a.importedAt > b.importedAt ? -1 : 0));
    case "Title":
      return sorted.sort((a, b) => compare(assetName(a), assetName(b)));
    case "Filename":
      return sorted.sort((a, b) => compare(a.originalFilename, b.originalFilename));
    case "Dimensions":
      return sorted.sort((a, b) => area(b) - area(a));
  }
}
