// Where images are used: the rows the library and the deletion confirmation show, and
// the images that no scene shows.
import type { MediaIndex } from "./mediaIndex";
import type { MediaLinked } from "./sceneLinks";

export const kMediaUsageTypes = ["scene", "layout", "world-entity", "chapter-opening", "book-theme"] as const;
export type MediaUsageType = (typeof kMediaUsageTypes)[number];

/** Whether `type` names one of the five kinds of usage. */
export function isMediaUsageType(type: string): type is MediaUsageType {
  return (kMediaUsageTypes as readonly string[]).includes(type);
}

/** One place where an image is used. */
export interface MediaUsage {
  readonly type: MediaUsageType;
  readonly entityId: string;
  readonly displayName: string;
  readonly role: string;
}

/** The ids of `mediaOrder`, in that order, that no scene lists in its `mediaIds`. */
export function unusedMediaIds(index: MediaIndex, scenes: Iterable<MediaLinked>): string[] {
  const used = new Set<string>();
  for (const scene of scenes) for (const id of scene.media.mediaIds) used.add(id);
  return index.mediaOrder.filter((id) => !used.has(id));
}

/**
 * One "scene" usage per scene whose `mediaIds` hold `id`, in the order of the scene
 * map: role "primary" for the scene's primary image, else "attachment".
 */
export function sceneMediaUsages(
  graph: { readonly scenes: ReadonlyMap<string, MediaLinked & { readonly title: string }> },
  id: string,
): MediaUsage[] {
  const usages: MediaUsage[] = [];
  for (const [sceneId, scene] of graph.scenes) {
    if (!scene.media.mediaIds.includes(id)) continue;
    const role = scene.media.primaryMediaId === id ? "primary" : "attachment";
    usages.push({ type: "scene", entityId: sceneId, displayName: scene.title, role });
  }
  return usages;
}

const kUsageLabels: Record<MediaUsageType, string> = {
  scene: "Scene",
  layout: "Book layout",
  "world-entity": "World record",
  "chapter-opening": "Chapter opening",
  "book-theme": "Book theme",
};

/**
 * The deletion question for an image with `usages`: "This image is used in:" and one
 * "• {kind}: {name} — {role}" line per usage and a blank line, when there are any,
 * then always "Delete from Project? This removes all scene references and both image files."
 */
export function deletionQuestion(usages: readonly MediaUsage[]): string {
  const closing = "Delete from Project? This removes all scene references and both image files.";
  if (usages.length === 0) return closing;
  const lines = usages.map((usage) => `• ${kUsageLabels[usage.type]}: ${usage.displayName} — ${usage.role}`);
  return `This image is used in:\n${lines.join("\n")}\n\n${closing}`;
}

/** The usages as a card lists them: "{name} ({role})" joined by ", ", or "Not used". */
export function usageSummary(usages: readonly MediaUsage[]): string {
  return usages.length === 0 ? "Not used" : usages.map((usage) => `${usage.displayName} (${usage.role})`).join(", ");
}
