// What the exports read from the project's optional records. The graph holds those
// records as read; each reader takes what is well-formed and skips the rest, so a
// damaged entry costs only itself, and an absent record reads as its default.
import { LayoutDirective } from "../book";
import { mediaAssetSchema, type MediaAsset } from "../media";
import type { HeldRecord, ProjectGraph } from "../project";

type Json = Record<string, unknown>;

const isObject = (value: unknown): value is Json => typeof value === "object" && value !== null && !Array.isArray(value);
const heldJson = (record: HeldRecord): unknown => (record.state === "read" ? record.json : undefined);
const optionalText = (value: unknown) => (typeof value === "string" ? value : undefined);

/** The media index's images by id; records that fail the schema are left out. */
export function mediaAssets(graph: Pick<ProjectGraph, "media">): Map<string, MediaAsset> {
  const assets = new Map<string, MediaAsset>();
  const index = heldJson(graph.media);
  if (!isObject(index) || !isObject(index.assets)) return assets;
  for (const [id, value] of Object.entries(index.assets)) {
    const parsed = mediaAssetSchema.safeParse(value);
    if (parsed.success) assets.set(id, parsed.data);
  }
  return assets;
}

/** The layout record's directives in record order; directives that fail the schema are left out. */
export function layoutDirectives(graph: Pick<ProjectGraph, "layouts">): LayoutDirective[] {
  const record = heldJson(graph.layouts);
  if (!isObject(record) || !Array.isArray(record.directives)) return [];
  const directives: LayoutDirective[] = [];
  for (const value of record.directives) {
    const parsed = LayoutDirective.safeParse(value);
    if (parsed.success) directives.push(parsed.data);
  }
  return directives;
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

/** The book's page width and body font, with the book's defaults (520 points, "Georgia") where unset. */
export function bookPageFacts(graph: Pick<ProjectGraph, "bookSettings">): BookPageFacts {
  const settings = heldJson(graph.bookSettings);
  const page = isObject(settings) && isObject(settings.page) ? settings.page : {};
  const typography = isObject(settings) && isObject(settings.typography) ? settings.typography : {};
  const width = typeof page.width === "number" && page.width > 0 ? page.width : 520;
  const font = typeof typography.bodyFont === "string" && typography.bodyFont !== "" ? typography.bodyFont : "Georgia";
  return { pageWidth: width, bodyFont: font };
}
