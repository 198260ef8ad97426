// Deleting an image from the project: after the writer agrees, every reference to it
// is cleared and saved, and only then are its files removed and its record dropped.
import { confirm, errorText } from "../../app";
import { withoutBookImage } from "../../book";
import { assetOf, deleteProjectMedia, deletionQuestion, detachMediaFromScene, withoutAsset, type MediaAsset } from "../../media";
import { useProjectStore, worldSaveTarget, type ProjectGraph } from "../../project";
import {
  loadWorldEntity,
  saveWorldEntityFile,
  upsertWorldSummary,
  useWorldRecordStore,
  type WorldEntity,
  type WorldIndex,
} from "../../world";
import { deletionUsages } from "./mediaUsages";

const project = () => useProjectStore.getState();

function graphAt(root: string): ProjectGraph | null {
  const graph = project().graph;
  return graph !== null && graph.root === root ? graph : null;
}

/**
 * Clears every reference the project store holds to `id`: the paper texture (back to
 * the procedural paper), the scenes' links, every layout directive (the record is
 * stored even when none held the image) and the chapter openings.
 */
function clearReferences(graph: ProjectGraph, id: string): void {
  const book = withoutBookImage(graph, id);
  if (book.bookSettings !== graph.bookSettings) project().updateBookSettings(book.bookSettings);
  for (const [sceneId, scene] of graph.scenes) {
    if (scene.media.mediaIds.includes(id)) project().updateScene(sceneId, { media: detachMediaFromScene(scene, id).media });
  }
  project().updateLayouts(book.layouts);
  for (const chapterId of book.changedChapterIds) {
    const chapter = book.chapters.get(chapterId);
    if (chapter !== undefined) project().updateChapter(chapterId, { bookOptions: chapter.bookOptions });
  }
}

/** The record's images without `id`, as primary too. */
function withoutImage(media: WorldEntity["media"], id: string): WorldEntity["media"] {
  const { primaryMediaId, mediaIds } = media;
  return { mediaIds: mediaIds.filter((own) => own !== id), ...(primaryMediaId === undefined || primaryMediaId === id ? {} : { primaryMediaId }) };
}

/**
 * Takes the image out of every world record that shows it, in the index's order: the
 * loaded copy when there is one, else the file, each written at once, their summaries
 * refreshed in a working copy of the index that is stored once all are written. False
 * after a failure ("Could not remove image from {name}: {reason}" in the banner), with
 * the store's index as it was.
 */
async function clearWorldReferences(graph: ProjectGraph, id: string): Promise<boolean> {
  const target = worldSaveTarget(useProjectStore);
  if (target === null) return false;
  let working: WorldIndex = graph.worldIndex;
  const records = useWorldRecordStore.getState();
  for (const summary of Object.values(graph.worldIndex.summaries)) {
    if (!summary.mediaIds.includes(id)) continue;
    const loaded = records.entities.get(summary.id);
    let failure: string | null;
    if (loaded !== undefined) {
      records.patch(summary.id, { media: withoutImage(loaded.media, id) });
      failure = await records.saveRecord(target.root, summary.id, () => working, (next) => (working = next));
    } else {
      try {
        const entity = await loadWorldEntity(target.root, summary.type, summary.id);
        const changed = { ...entity, media: withoutImage(entity.media, id), updatedAt: new Date().toISOString() };
        await saveWorldEntityFile(target.root, changed);
        working = upsertWorldSummary(working, changed);
        failure = null;
      } catch (cause) {
        failure = errorText(cause);
      }
    }
    if (failure !== null) {
      project().setError(`Could not remove image from ${summary.name}: ${failure}`);
      return false;
    }
  }
  if (working !== graph.worldIndex) project().updateWorldIndex(working);
  return true;
}

/**
 * Asks the deletion question listing `asset`'s usages; on yes clears every reference
 * (world record files are rewritten at once), saves, removes the original and the thumbnail, and drops the record from the index.
 * The files go only after the cleared references are on disk: a failed save stops
 * here ("Save failed: …" in the banner) with the image still indexed and its files
 * kept. A failure of the removal shows its text alone and keeps the record.
 */
export async function deleteMediaAsset(asset: MediaAsset): Promise<void> {
  const graph = project().graph;
  if (graph === null) return;
  const { root } = graph;
  try {
    if (!(await confirm(deletionQuestion(deletionUsages(graph, asset.id))))) return;
  } catch (failure) {
    project().setError(errorText(failure));
    return;
  }
  const current = graphAt(root);
  if (current === null) return;
  const held = assetOf(current.media, asset.id) ?? asset;
  clearReferences(current, asset.id);
  if (!(await clearWorldReferences(current, asset.id)) || graphAt(root) === null) return;
  if (!(await project().flush()) || graphAt(root) === null) return;
  try {
    await deleteProjectMedia(root, held);
  } catch (failure) {
    project().setError(errorText(failure));
    return;
  }
  const after = graphAt(root);
  if (after !== null) project().updateMedia(withoutAsset(after.media, asset.id));
}
