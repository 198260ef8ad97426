// Deleting an image from the project: after the writer agrees, every reference to it
// is cleared and saved, and only then are its files removed and its record dropped.
import { confirm, errorText } from "../../app";
import { withoutBookImage } from "../../book";
import { assetOf, deleteProjectMedia, deletionQuestion, detachMediaFromScene, withoutAsset, type MediaAsset } from "../../media";
import { useProjectStore, type ProjectGraph } from "../../project";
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

/**
 * Asks the deletion question listing `asset`'s usages; on yes clears every reference,
 * saves, removes the original and the thumbnail, and drops the record from the index.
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
