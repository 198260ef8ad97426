// Where a world record or an image is referred to: the scenes' world lists, other
// records' links, and the records that show an image. Read from the index and the
// scenes only; no record file is opened.
import {
  kWorldTypes,
  sceneWorldListKeys,
  type EntityLink,
  type SceneWorldListKey,
  type WorldIndex,
  type WorldSummary,
} from "./worldRecords";

/** What the reference look-ups need of a scene: its four world lists. */
export type SceneWithWorldLists = { readonly world: Readonly<Record<SceneWorldListKey, readonly string[]>> };

/** Ids of the scenes any of whose four world lists holds `id`, in the map's order. */
export function scenesReferencingWorldRecord(
  graph: { readonly scenes: ReadonlyMap<string, SceneWithWorldLists> },
  id: string,
): string[] {
  const found: string[] = [];
  for (const [sceneId, scene] of graph.scenes) {
    if (kWorldTypes.some((type) => scene.world[sceneWorldListKeys[type]].includes(id))) found.push(sceneId);
  }
  return found;
}

export type LinkingWorldSummary = { source: WorldSummary; link: EntityLink };

/** One entry per link, in any summary, whose target is `id`. */
export function linkingWorldSummaries(index: WorldIndex, id: string): LinkingWorldSummary[] {
  const found: LinkingWorldSummary[] = [];
  for (const source of Object.values(index.summaries)) {
    for (const link of source.entityLinks) if (link.targetEntityId === id) found.push({ source, link });
  }
  return found;
}

/** One place where a world record shows an image, as the image deletion lists it. */
export type WorldMediaUsage = {
  type: "world-entity";
  entityId: string;
  displayName: string;
  role: "entity-primary" | "entity-attachment";
};

/** One row per summary whose images hold `mediaId`: its primary image or an attachment. */
export function worldMediaUsages(index: WorldIndex, mediaId: string): WorldMediaUsage[] {
  return Object.values(index.summaries)
    .filter((summary) => summary.mediaIds.includes(mediaId))
    .map((summary) => ({
      type: "world-entity",
      entityId: summary.id,
      displayName: summary.name,
      role: summary.primaryMediaId === mediaId ? "entity-primary" : "entity-attachment",
    }));
}
