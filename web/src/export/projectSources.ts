// What the exports read from the project's optional records. The book's records and
// the media index are validated at opening; the world index the graph holds as read,
// so its reader takes what is well-formed and skips the rest: a damaged entry costs
// only itself, and an absent record reads as its default.
import type { LayoutDirective } from "../book";
import type { MediaAsset } from "../media";
import type { HeldRecord, ProjectGraph } from "../project";

type Json = Record<string, unknown>;

const isObject = (value: unknown): value is Json => typeof value === "object" && value !== null && !Array.isArray(value);
const heldJson = (record: HeldRecord): unknown => (record.state === "read" ? record.json : undefined);
const optionalText = (value: unknown) => (typeof value === "string" ? value : undefined);

/** The media index's images by id. */
export function mediaAssets(graph: Pick<ProjectGraph, "media">): Map<string, MediaAsset> {
  return new Map(Object.entries(graph.media.assets));
}

/** The layout record's directives in record order. */
export function layoutDirectives(graph: Pick<ProjectGraph, "layouts">): LayoutDirective[] {
  return graph.layouts.directives;
}

export type WorldSummaryText = { id: string; type: string; name: string; summary?: string };

/** The world index's summaries by id, in the index's order; entries without an id, type and name are left out. */
export function worldSummaries(graph: Pick<ProjectGraph, "worldIndex">): Map<string, WorldSummaryText> {
  const summaries = new Map<string, WorldSummaryText>();
  const index = heldJson(graph.worldIndex);
  if (!isObject(index) || !isObject(index.summaries)) return summaries;
  for (const [id, value] of Object.entries(index.summaries)) {
    if (!isObject(value) || typeof value.type !== "string" || typeof value.name !== "string") continue;
    summaries.set(id, { id, type: value.type, name: value.name, summary: optionalText(value.summary) });
  }
  return summaries;
}

export type BookPageFacts = { pageWidth: number; bodyFont: string };

/** The book's page width and body font. */
export function bookPageFacts(graph: Pick<ProjectGraph, "bookSettings">): BookPageFacts {
  return { pageWidth: graph.bookSettings.page.width, bodyFont: graph.bookSettings.typography.bodyFont };
}
