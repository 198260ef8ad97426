// What the exports read from the project's optional records, each validated at
// opening (an absent or damaged one reads as its default).
import type { LayoutDirective } from "../book";
import type { MediaAsset } from "../media";
import type { ProjectGraph } from "../project";

/** The media index's images by id. */
export function mediaAssets(graph: Pick<ProjectGraph, "media">): Map<string, MediaAsset> {
  return new Map(Object.entries(graph.media.assets));
}

/** The layout record's directives in record order. */
export function layoutDirectives(graph: Pick<ProjectGraph, "layouts">): LayoutDirective[] {
  return graph.layouts.directives;
}

export type WorldSummaryText = { id: string; type: string; name: string; summary?: string };

/** The world index's summaries by id. */
export function worldSummaries(graph: Pick<ProjectGraph, "worldIndex">): Map<string, WorldSummaryText> {
  return new Map(Object.entries(graph.worldIndex.summaries));
}

export type BookPageFacts = { pageWidth: number; bodyFont: string };

/** The book's page width and body font. */
export function bookPageFacts(graph: Pick<ProjectGraph, "bookSettings">): BookPageFacts {
  return { pageWidth: graph.bookSettings.page.width, bodyFont: graph.bookSettings.typography.bodyFont };
}
