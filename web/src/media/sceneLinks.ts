// A scene's images: which library images it shows, in which order, and which one is
// its primary image. Each operation returns a new record and writes nothing.

/** The links a scene keeps to library images. */
export interface MediaLinks {
  readonly mediaIds: readonly string[];
  readonly primaryMediaId?: string;
}

/** Any record that holds media links under `media` (a scene). */
export interface MediaLinked {
  readonly media: MediaLinks;
}

type Links<S extends MediaLinked> = S["media"];

function withLinks<S extends MediaLinked>(scene: S, media: Links<S>): S {
  return { ...scene, media };
}

/** `scene` with each of `ids` appended in the given order, skipping ids it already holds. */
export function attachMediaToScene<S extends MediaLinked>(scene: S, ids: readonly string[]): S {
  const mediaIds = [...scene.media.mediaIds];
  for (const id of ids) if (!mediaIds.includes(id)) mediaIds.push(id);
  if (mediaIds.length === scene.media.mediaIds.length) return scene;
  return withLinks(scene, { ...scene.media, mediaIds });
}

/** `scene` without `id`; its primary image cleared when it was that id. */
export function detachMediaFromScene<S extends MediaLinked>(scene: S, id: string): S {
  if (!scene.media.mediaIds.includes(id) && scene.media.primaryMediaId !== id) return scene;
  const { primaryMediaId, ...rest } = scene.media;
  const mediaIds = scene.media.mediaIds.filter((held) => held !== id);
  return withLinks(scene, primaryMediaId === undefined || primaryMediaId === id ? { ...rest, mediaIds } : { ...rest, mediaIds, primaryMediaId });
}

/**
 * `scene` with `id` as its primary image, or none when `id` is undefined. Throws an
 * Error "Primary image must be attached to the scene" for an id it does not hold.
 */
export function setScenePrimaryMedia<S extends MediaLinked>(scene: S, id: string | undefined): S {
  const { primaryMediaId: _old, ...rest } = scene.media;
  if (id === undefined) return withLinks(scene, rest);
  if (!scene.media.mediaIds.includes(id)) throw new Error("Primary image must be attached to the scene");
  return withLinks(scene, { ...rest, primaryMediaId: id });
}

/**
 * `scene` with `id` swapped with its neighbour one `step` (-1 left, +1 right) away;
 * unchanged when `id` is not attached or would move past either end.
 */
export function moveSceneMedia<S extends MediaLinked>(scene: S, id: string, step: -1 | 1): S {
  const mediaIds = [...scene.media.mediaIds];
  const from = mediaIds.indexOf(id);
  const to = from + step;
  if (from < 0 || to < 0 || to >= mediaIds.length) return scene;
  [mediaIds[from], mediaIds[to]] = [mediaIds[to]!, mediaIds[from]!];
  return withLinks(scene, { ...scene.media, mediaIds });
}
