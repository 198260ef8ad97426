// The selected world record's images: attaching from the media library (in the
// make-primary mode the first becomes the primary image), importing one, making one
// primary and removing one.
import { create } from "zustand";
import { errorText } from "../../app";
import { useProjectStore } from "../../project";
import { useWorldRecordStore, type WorldEntity } from "../../world";
import { importSingleImage, useImagesStore } from "../images";

/** While set, the next images attached make the first of them the record's primary image. */
export const useMakePrimaryMode = create<{ on: boolean }>()(() => ({ on: false }));

function selected(): WorldEntity | undefined {
  const { selectedEntityId, entities } = useWorldRecordStore.getState();
  return selectedEntityId === null ? undefined : entities.get(selectedEntityId);
}

const patchMedia = (entity: WorldEntity, media: WorldEntity["media"]) => useWorldRecordStore.getState().patch(entity.id, { media });

/** Opens the media library for the selected record; `makePrimary` for the Study's portrait editing. */
export function openWorldRecordImages(makePrimary = false): void {
  if (selected() === undefined) return;
  useMakePrimaryMode.setState({ on: makePrimary });
  useImagesStore.getState().openLibrary("world-record");
}

/** Ends the make-primary mode; the library calls it as it closes. */
export function endMakePrimaryMode(): void {
  useMakePrimaryMode.setState({ on: false });
}

/**
 * Appends to the selected record the ids it lacks, in the given order; in the
 * make-primary mode the first given id becomes the primary image. Closes the library
 * and ends the mode.
 */
export function attachImagesToWorldRecord(mediaIds: readonly string[]): void {
  const entity = selected();
  if (entity !== undefined && mediaIds.length > 0) {
    const added = mediaIds.filter((id, position) => !entity.media.mediaIds.includes(id) && mediaIds.indexOf(id) === position);
    const primary = useMakePrimaryMode.getState().on ? { primaryMediaId: mediaIds[0]! } : {};
    patchMedia(entity, { ...entity.media, mediaIds: [...entity.media.mediaIds, ...added], ...primary });
  }
  useImagesStore.getState().closeLibrary();
  endMakePrimaryMode();
}

/** Imports the first image picked (a duplicate reuses the held one) and attaches it; "Image import failed: {}" on failure. */
export async function importImageForWorldRecord(): Promise<void> {
  const graph = useProjectStore.getState().graph;
  if (graph === null || selected() === undefined) return;
  try {
    const asset = await importSingleImage(graph.root);
    if (asset !== null) attachImagesToWorldRecord([asset.id]);
  } catch (cause) {
    useProjectStore.getState().setError(`Image import failed: ${errorText(cause)}`);
  }
}

/** The image leaves the selected record, and its primary mark with it. */
export function detachImageFromWorldRecord(mediaId: string): void {
  const entity = selected();
  if (entity === undefined || !entity.media.mediaIds.includes(mediaId)) return;
  const { primaryMediaId, mediaIds } = entity.media;
  patchMedia(entity, {
    mediaIds: mediaIds.filter((id) => id !== mediaId),
    ...(primaryMediaId === undefined || primaryMediaId === mediaId ? {} : { primaryMediaId }),
  });
}

export function makeWorldRecordImagePrimary(mediaId: string): void {
  const entity = selected();
  if (entity !== undefined && entity.media.mediaIds.includes(mediaId)) patchMedia(entity, { ...entity.media, primaryMediaId: mediaId });
}
