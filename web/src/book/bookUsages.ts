// Where the book's records use an image or a world record: the rows that deletion
// confirmations and the media library list, and the book without a deleted image.
import type { BookSettings } from "./bookSettings";
import type { LayoutDirective, LayoutOverrides } from "./layouts";

/** One place where an image is used, as the media library lists it. */
export type BookMediaUsage = { type: string; entityId: string; displayName: string; role: string };

/** One book placement that shows a world record. */
export type WorldRecordBookUsage = { entityId: string; directiveId: string; displayName: string; role: string };

/** The chapter keys the book reads for its usages. */
type BookChapter = { title: string; bookOptions: { illustrationMediaId?: string } };

/** The parts of the project graph that the book's usage lists read. */
export type BookUsageGraph = {
  manifest: { manuscript: { chapterOrder: readonly string[] } };
  chapters: ReadonlyMap<string, BookChapter>;
  bookSettings: BookSettings;
  layouts: LayoutOverrides;
};

function layoutRole(directive: LayoutDirective, mediaId: string): string {
  if (directive.presetId === "map-spread") return "map-image";
  if (directive.presetId === "lore-spread") return directive.mediaIds[0] === mediaId ? "lore-primary" : "lore-secondary";
  return directive.scope === "spread" ? "spread-image" : "page-image";
}

/** One "layout" row per directive that places `mediaId`, in directive order. */
export function layoutMediaUsages(layouts: LayoutOverrides, mediaId: string): BookMediaUsage[] {
  return layouts.directives
    .filter((directive) => directive.mediaIds.includes(mediaId))
    .map((directive) => ({
      type: "layout",
      entityId: directive.id,
      displayName: directive.scope === "spread" ? "Book spread placement" : "Book page placement",
      role: layoutRole(directive, mediaId),
    }));
}

/** The chapter openings (in chapter order) and the paper texture that show `mediaId`. */
export function bookMediaUsages(graph: BookUsageGraph, mediaId: string): BookMediaUsage[] {
  const rows: BookMediaUsage[] = [];
  graph.manifest.manuscript.chapterOrder.forEach((chapterId, index) => {
    const chapter = graph.chapters.get(chapterId);
    if (chapter?.bookOptions.illustrationMediaId !== mediaId) return;
    rows.push({
      type: "chapter-opening",
      entityId: chapterId,
      displayName: `Chapter ${index + 1} Opening — ${chapter.title}`,
      role: "chapter-opening",
    });
  });
  if (graph.bookSettings.theme.paperTexture.mediaId === mediaId) {
    rows.push({ type: "book-theme", entityId: "paper-texture", displayName: "Book paper texture", role: "book-paper-texture" });
  }
  return rows;
}

/** The world index as the usage rows read it: each record's name. */
type WorldNames = { summaries: Readonly<Record<string, { name: string }>> };

/**
 * One row per directive that shows the world record `entityId` as its lore (role
 * "lore-spread") or, failing that, its magic entry ("magic-spread"). The name is the
 * directive's title, else the record's name in the index, else "Missing entity".
 */
export function worldRecordBookUsages(
  graph: { layouts: LayoutOverrides; worldIndex: WorldNames },
  entityId: string,
): WorldRecordBookUsage[] {
  const rows: WorldRecordBookUsage[] = [];
  for (const directive of graph.layouts.directives) {
    const { content } = directive;
    const role =
      content.loreEntityId === entityId ? "lore-spread" : content.magicEntityId === entityId ? "magic-spread" : null;
    if (role === null) continue;
    const displayName = content.title ?? graph.worldIndex.summaries[entityId]?.name ?? "Missing entity";
    rows.push({ entityId, directiveId: directive.id, displayName, role });
  }
  return rows;
}

export type BookImageRecords<C extends BookChapter> = {
  bookSettings: BookSettings;
  layouts: LayoutOverrides;
  chapters: ReadonlyMap<string, C>;
};

/**
 * The book's records without the deleted image `mediaId`: a paper texture showing it
 * loses its `mediaId` and returns to "procedural"; each directive drops it from
 * `mediaIds` (the directive stays); each chapter opening showing it loses its
 * `illustrationMediaId`. A record that does not use the image comes back as the same
 * object, so that a store marks only what changed; `changedChapterIds` lists the
 * chapters that did.
 */
export function withoutBookImage<C extends BookChapter>(
  records: BookImageRecords<C>,
  mediaId: string,
): BookImageRecords<C> & { changedChapterIds: string[] } {
  const { bookSettings, layouts } = records;
  const texture = bookSettings.theme.paperTexture;
  let nextSettings = bookSettings;
  if (texture.mediaId === mediaId) {
    const { mediaId: _removed, ...kept } = texture;
    nextSettings = { ...bookSettings, theme: { ...bookSettings.theme, paperTexture: { ...kept, mode: "procedural" } } };
  }
  const placing = layouts.directives.some((directive) => directive.mediaIds.includes(mediaId));
  const nextLayouts = placing
    ? {
        ...layouts,
        directives: layouts.directives.map((directive) =>
          directive.mediaIds.includes(mediaId)
            ? { ...directive, mediaIds: directive.mediaIds.filter((id) => id !== mediaId) }
            : directive,
        ),
      }
    : layouts;
  const changedChapterIds: string[] = [];
  let chapters = records.chapters;
  for (const [id, chapter] of records.chapters) {
    if (chapter.bookOptions.illustrationMediaId !== mediaId) continue;
    const { illustrationMediaId: _removed, ...bookOptions } = chapter.bookOptions;
    if (chapters === records.chapters) chapters = new Map(records.chapters);
    (chapters as Map<string, C>).set(id, { ...chapter, bookOptions });
    changedChapterIds.push(id);
  }
  return { bookSettings: nextSettings, layouts: nextLayouts, chapters, changedChapterIds };
}
