// What the writer's image actions do to the open project: importing into the active
// scene, attaching, ordering and describing its images, replacing a missing original,
// rebuilding a thumbnail, and leaving unindexed files be.
import { errorText } from "../../app";
import {
  assetName,
  assetOf,
  attachMediaToScene,
  chooseImageFiles,
  chooseReplacementImage,
  detachMediaFromScene,
  importProjectImage,
  moveSceneMedia,
  regenerateProjectThumbnail,
  replaceProjectImage,
  setScenePrimaryMedia,
  useMediaImportStore,
  withAsset,
  withReplacedAsset,
  type MediaAsset,
} from "../../media";
import { useProjectStore, type ProjectGraph, type Scene } from "../../project";
import { useImagesStore } from "./imagesStore";

const project = () => useProjectStore.getState();

/** The open graph while it is still the project at `root`; null once it was closed or replaced. */
function graphAt(root: string): ProjectGraph | null {
  const graph = project().graph;
  return graph !== null && graph.root === root ? graph : null;
}

function activeScene(graph: ProjectGraph): Scene | undefined {
  const id = graph.session.activeSceneId;
  return id === undefined ? undefined : graph.scenes.get(id);
}

/** Applies `change` to the active scene's links, when there is an active scene. */
function changeActiveScene(change: (scene: Scene) => Scene): void {
  const graph = project().graph;
  const scene = graph === null ? undefined : activeScene(graph);
  if (scene === undefined) return;
  const changed = change(scene);
  if (changed !== scene) project().updateScene(scene.id, { media: changed.media });
}

export function attachToActiveScene(ids: readonly string[]): void {
  changeActiveScene((scene) => attachMediaToScene(scene, ids));
}

export function detachFromActiveScene(id: string): void {
  changeActiveScene((scene) => detachMediaFromScene(scene, id));
}

export function moveActiveSceneImage(id: string, step: -1 | 1): void {
  changeActiveScene((scene) => moveSceneMedia(scene, id, step));
}

/** The images tab offers only the scene's own images, so the refusal cannot reach the writer. */
export function setActiveScenePrimary(id: string): void {
  changeActiveScene((scene) => (scene.media.mediaIds.includes(id) ? setScenePrimaryMedia(scene, id) : scene));
}

/** Stores a described record in place of the one it came from. */
export function updateAsset(asset: MediaAsset): void {
  const graph = project().graph;
  if (graph !== null) project().updateMedia(withReplacedAsset(graph.media, asset));
}

/**
 * Imports the first image picked into the library of the project at `root`: a new
 * record is added to the index, a duplicate resolves with the held record. Null when
 * nothing was picked or the project is no longer open. Rejects with the failure's text.
 */
export async function importSingleImage(root: string): Promise<MediaAsset | null> {
  const [path] = await chooseImageFiles();
  return path === undefined ? null : importPicked(root, path);
}

/** Imports `path` against the index as the store holds it; a duplicate resolves with the held record, silently. */
async function importPicked(root: string, path: string): Promise<MediaAsset | null> {
  const graph = graphAt(root);
  if (graph === null) return null;
  const { asset, duplicate } = await importProjectImage(root, path, graph.media);
  const now = graphAt(root);
  if (now === null) return null;
  if (!duplicate) project().updateMedia(withAsset(now.media, asset));
  return asset;
}

/** Saves the open project; a failed save fails the import too, since its image is not on disk yet. */
async function saveImport(): Promise<void> {
  if (!(await project().flush())) throw project().error ?? "The project could not be saved";
}

/**
 * Imports the first image picked for the book: a new record joins the index, a
 * duplicate reuses the held one without a word. `placeInSelection`, given while a
 * page or spread of the book is selected, places the image there before the project
 * is saved. A failure (the import or the save) leaves the status line "failed" and
 * the banner "Image import failed: {}"; the selection stays as it was.
 */
export async function importImageForPlacement(placeInSelection?: (mediaId: string) => void): Promise<void> {
  const start = project().graph;
  if (start === null) return;
  const { root } = start;
  const { setStatus } = useMediaImportStore.getState();
  try {
    setStatus("selecting");
    const [path] = await chooseImageFiles();
    if (path !== undefined) setStatus("processing");
    // Nothing picked, or the project closed while the image came in.
    const asset = path === undefined ? null : await importPicked(root, path);
    if (asset === null) {
      setStatus("idle");
      return;
    }
    placeInSelection?.(asset.id);
    setStatus("saving");
    await saveImport();
    setStatus("idle");
  } catch (failure) {
    const text = errorText(failure);
    setStatus("failed", text);
    project().setError(`Image import failed: ${text}`);
  }
}

/**
 * The images picked in "Import images", imported one after another, each checked
 * against the index as it stands after the one before, and attached to the active
 * scene in the dialog's order; a duplicate reuses the held image and says so. The
 * project is saved at the end. A failure stops the batch: the status line and the
 * banner say why, and what was imported before it stays.
 */
export async function importImagesToScene(): Promise<void> {
  const start = project().graph;
  if (start === null || activeScene(start) === undefined) return;
  const { root } = start;
  const { setStatus } = useMediaImportStore.getState();
  try {
    setStatus("selecting");
    const paths = await chooseImageFiles();
    for (const path of paths) {
      setStatus("processing");
      const before = graphAt(root);
      if (before === null) break;
      const { asset, duplicate } = await importProjectImage(root, path, before.media);
      const graph = graphAt(root);
      if (graph === null) break;
      if (duplicate) project().setError(`Reused existing image: ${assetName(asset)}`);
      else project().updateMedia(withAsset(graph.media, asset));
      attachToActiveScene([asset.id]);
    }
    if (paths.length === 0 || graphAt(root) === null) {
      setStatus("idle");
      return;
    }
    setStatus("saving");
    await saveImport();
    setStatus("idle");
  } catch (failure) {
    const text = errorText(failure);
    setStatus("failed", text);
    project().setError(`Image import failed: ${text}`);
  }
}

/**
 * Puts a picked image in place of `asset`'s original (its id and place kept) and
 * takes it off the missing images. A failure changes nothing and shows
 * "Replacement failed: {}".
 */
export async function replaceImage(asset: MediaAsset): Promise<void> {
  const graph = project().graph;
  if (graph === null) return;
  const { root } = graph;
  try {
    const path = await chooseReplacementImage();
    const held = graphAt(root);
    if (path === null || held === null) return;
    const replaced = await replaceProjectImage(root, assetOf(held.media, asset.id) ?? asset, path);
    const now = graphAt(root);
    if (now === null) return;
    project().updateMedia(withReplacedAsset(now.media, replaced));
    useImagesStore.getState().resolveMissing(asset.id);
  } catch (failure) {
    project().setError(`Replacement failed: ${errorText(failure)}`);
  }
}

/** Rebuilds `asset`'s thumbnail; a failure shows "Thumbnail regeneration failed: {}". */
export async function regenerateThumbnail(asset: MediaAsset): Promise<void> {
  const graph = project().graph;
  if (graph === null) return;
  const { root } = graph;
  try {
    const rebuilt = await regenerateProjectThumbnail(root, assetOf(graph.media, asset.id) ?? asset);
    const now = graphAt(root);
    if (now !== null) project().updateMedia(withReplacedAsset(now.media, rebuilt));
  } catch (failure) {
    project().setError(`Thumbnail regeneration failed: ${errorText(failure)}`);
  }
}

/** Keeps the shown unindexed files out of every later notice: they join the session's ignored paths. */
export function ignoreUnindexedFiles(): void {
  const graph = project().graph;
  const shown = useImagesStore.getState().unindexedFiles;
  if (graph === null || shown.length === 0) return;
  const ignored = [...new Set([...graph.session.ignoredUnindexedMediaPaths, ...shown])];
  project().updateSession({ ignoredUnindexedMediaPaths: ignored });
  useImagesStore.getState().setInspection(useImagesStore.getState().missingIds, []);
}
