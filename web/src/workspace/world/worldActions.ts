// What the writer does to world records from the world view, the scene folio and the
// keyboard, over the page's stores. Each reads the current state when it runs and
// does nothing while no project is open. Record changes go through the record store
// (written by its autosave); scene, layout and index changes through the project store.
import { confirm, errorText, prompt } from "../../app";
import { worldRecordBookUsages, type LayoutDirective, type WorldRecordBookUsage } from "../../book";
import { saveWorldRecord, useProjectStore, worldSaveTarget, type ProjectGraph, type Scene } from "../../project";
import {
  createWorldEntity,
  duplicateWorldEntity,
  kWorldTypes,
  linkingWorldSummaries,
  loadWorldEntity,
  removeWorldSummary,
  saveWorldEntityFile,
  sceneWorldListKeys,
  scenesReferencingWorldRecord,
  upsertWorldSummary,
  useWorldHistory,
  useWorldRecordStore,
  type WorldEntity,
  type WorldType,
} from "../../world";
import { deletionQuestion } from "./deletionQuestion";

const projects = useProjectStore;
const records = useWorldRecordStore;
const history = useWorldHistory;

export const kWorldDeleteFailedPrefix = "World delete failed: ";

const openGraph = (): ProjectGraph | null => projects.getState().graph;

const summaryOf = (graph: ProjectGraph, id: string) =>
  Object.hasOwn(graph.worldIndex.summaries, id) ? graph.worldIndex.summaries[id] : undefined;

/** The selected record, loaded. */
function selectedEntity(): WorldEntity | undefined {
  const { selectedEntityId, entities } = records.getState();
  return selectedEntityId === null ? undefined : entities.get(selectedEntityId);
}

/** Loads and selects `id`, pointing the session at it; with `visit`, also a history entry. */
async function show(id: string, visit: boolean): Promise<void> {
  if (openGraph() === null || !(await saveWorldRecord(projects))) return;
  const graph = openGraph();
  if (graph === null) return;
  const summary = summaryOf(graph, id);
  await records.getState().select(graph.root, graph.worldIndex, id);
  // An id the index does not list is refused; one whose file cannot be read still
  // becomes the history's and the session's, while the view keeps the record before.
  if (summary === undefined) return;
  if (visit) history.getState().visit(id);
  projects.getState().updateSession({
    workspaceMode: "world",
    selectedEntityId: id,
    ...(summary.type === "location" ? { lastViewedPlaceId: id } : {}),
  });
}

export function openWorldRecord(id: string): Promise<void> {
  return show(id, true);
}

/** Shows an id that Back or Forward gave, without a history entry; none, nothing. */
export function showWorldRecord(id: string | undefined): Promise<void> {
  return id === undefined ? Promise.resolve() : show(id, false);
}

export function goBack(): Promise<void> {
  return showWorldRecord(history.getState().back());
}

export function goForward(): Promise<void> {
  return showWorldRecord(history.getState().forward());
}

/** A new record of `type` under its default name, selected in the world view; linked to the active scene when asked. */
export async function createWorldRecord(type: WorldType, linkToActiveScene = false): Promise<void> {
  if (openGraph() === null || !(await saveWorldRecord(projects))) return;
  const graph = openGraph();
  if (graph === null) return;
  const entity = createWorldEntity(type);
  records.getState().put(entity);
  history.getState().visit(entity.id);
  projects.getState().updateWorldIndex(upsertWorldSummary(graph.worldIndex, entity));
  projects.getState().updateSession({ workspaceMode: "world", selectedEntityId: entity.id, activeWorldType: type });
  if (linkToActiveScene) linkWorldRecordToScene(type, entity.id);
}

/** A copy of the record (loaded, or read from its file when the index lists it), selected. */
export async function duplicateWorldRecord(id: string): Promise<void> {
  if (openGraph() === null || !(await saveWorldRecord(projects))) return;
  const graph = openGraph();
  if (graph === null) return;
  let original = records.getState().entities.get(id);
  const summary = summaryOf(graph, id);
  if (original === undefined) {
    if (summary === undefined) return;
    try {
      original = await loadWorldEntity(graph.root, summary.type, id);
    } catch (cause) {
      projects.getState().setError(`Could not load ${id}: ${errorText(cause)}`);
      return;
    }
  }
  const copy = duplicateWorldEntity(original);
  records.getState().put(copy);
  const now = openGraph();
  if (now !== null) projects.getState().updateWorldIndex(upsertWorldSummary(now.worldIndex, copy));
  history.getState().visit(copy.id);
}

/** F2: asks for the selected record's new name; a non-empty answer (trimmed) becomes it. */
export function renameWorldRecord(): void {
  const entity = selectedEntity();
  if (openGraph() === null || entity === undefined) return;
  const name = prompt("Rename record", entity.name)?.trim() ?? "";
  if (name !== "") records.getState().patch(entity.id, { name });
}

function withSceneListed(scene: Scene, type: WorldType, id: string): Partial<Scene> | null {
  const key = sceneWorldListKeys[type];
  return scene.world[key].includes(id) ? null : { world: { ...scene.world, [key]: [...scene.world[key], id] } };
}

function withSceneUnlisted(scene: Scene, type: WorldType, id: string): Partial<Scene> | null {
  const key = sceneWorldListKeys[type];
  return scene.world[key].includes(id) ? { world: { ...scene.world, [key]: scene.world[key].filter((listed) => listed !== id) } } : null;
}

/** The loaded record's scene links with `sceneId` added or taken away; nothing for a record not loaded. */
function patchSceneIds(recordId: string, sceneId: string, linked: boolean): void {
  const entity = records.getState().entities.get(recordId);
  if (entity === undefined) return;
  const has = entity.links.sceneIds.includes(sceneId);
  if (has === linked) return;
  const sceneIds = linked ? [...entity.links.sceneIds, sceneId] : entity.links.sceneIds.filter((listed) => listed !== sceneId);
  records.getState().patch(recordId, { links: { ...entity.links, sceneIds } });
}

function activeScene(): Scene | undefined {
  const graph = openGraph();
  const id = graph?.session.activeSceneId;
  return id === undefined ? undefined : graph!.scenes.get(id);
}

/** The active scene lists the record; a loaded record lists the scene. */
export function linkWorldRecordToScene(type: WorldType, id: string): void {
  const scene = activeScene();
  if (scene === undefined) return;
  const patch = withSceneListed(scene, type, id);
  if (patch !== null) projects.getState().updateScene(scene.id, patch);
  patchSceneIds(id, scene.id, true);
}

export function unlinkWorldRecordFromScene(type: WorldType, id: string): void {
  const scene = activeScene();
  if (scene === undefined) return;
  const patch = withSceneUnlisted(scene, type, id);
  if (patch !== null) projects.getState().updateScene(scene.id, patch);
  patchSceneIds(id, scene.id, false);
}

/** From the record's folio: the selected record lists the scene, and the scene the record. */
export function linkSceneToSelectedRecord(sceneId: string): void {
  const entity = selectedEntity();
  const scene = openGraph()?.scenes.get(sceneId);
  if (entity === undefined || entity.links.sceneIds.includes(sceneId)) return;
  patchSceneIds(entity.id, sceneId, true);
  const patch = scene === undefined ? null : withSceneListed(scene, entity.type, entity.id);
  if (patch !== null) projects.getState().updateScene(sceneId, patch);
}

export function unlinkSceneFromSelectedRecord(sceneId: string): void {
  const entity = selectedEntity();
  if (entity === undefined) return;
  patchSceneIds(entity.id, sceneId, false);
  const scene = openGraph()?.scenes.get(sceneId);
  const patch = scene === undefined ? null : withSceneUnlisted(scene, entity.type, entity.id);
  if (patch !== null) projects.getState().updateScene(sceneId, patch);
}

/** Asks "Relationship" and links the selected record to `targetId`; an empty or cancelled answer links without one. */
export function linkSelectedRecordTo(targetId: string): void {
  const entity = selectedEntity();
  if (entity === undefined) return;
  const relationship = prompt("Relationship", "Related to")?.trim() ?? "";
  const link = relationship === "" ? { targetEntityId: targetId } : { targetEntityId: targetId, relationship };
  records.getState().patch(entity.id, { links: { ...entity.links, entities: [...entity.links.entities, link] } });
}

/** Removes every link of the selected record to `targetId`. */
export function unlinkSelectedRecordFrom(targetId: string): void {
  const entity = selectedEntity();
  if (entity === undefined) return;
  const entities = entity.links.entities.filter((link) => link.targetEntityId !== targetId);
  records.getState().patch(entity.id, { links: { ...entity.links, entities } });
}

/** The record without any link to `id`, stamped now. */
function withoutLinksTo(entity: WorldEntity, id: string): WorldEntity {
  const entities = entity.links.entities.filter((link) => link.targetEntityId !== id);
  return { ...entity, links: { ...entity.links, entities }, updatedAt: new Date().toISOString() };
}

/**
 * Takes the links to the deleted record out of each record that links to it: the
 * loaded copy when there is one (so that its next save cannot bring the link back),
 * else the file. Its refreshed summary goes into the index. A record that cannot be
 * read or written is skipped.
 */
async function removeLinksTo(id: string, sourceIds: readonly string[]): Promise<void> {
  for (const sourceId of sourceIds) {
    const target = worldSaveTarget(projects);
    if (target === null) return;
    const loaded = records.getState().entities.get(sourceId);
    if (loaded !== undefined) {
      const entities = loaded.links.entities.filter((link) => link.targetEntityId !== id);
      records.getState().patch(sourceId, { links: { ...loaded.links, entities } });
      await records.getState().saveRecord(target.root, sourceId, target.readIndex, target.onIndex);
      continue;
    }
    const graph = openGraph();
    const summary = graph === null ? undefined : summaryOf(graph, sourceId);
    if (summary === undefined) continue;
    try {
      const changed = withoutLinksTo(await loadWorldEntity(target.root, summary.type, sourceId), id);
      await saveWorldEntityFile(target.root, changed);
      target.onIndex(upsertWorldSummary(target.readIndex(), changed));
    } catch {
      // Skipped without a message: the record keeps its link, which now names nothing.
    }
  }
}

/** The directive without the deleted record as its lore or its magic entry. */
function withoutRecord(directive: LayoutDirective, id: string): LayoutDirective {
  const { loreEntityId, magicEntityId, ...content } = directive.content;
  return {
    ...directive,
    content: {
      ...content,
      ...(loreEntityId === undefined || loreEntityId === id ? {} : { loreEntityId }),
      ...(magicEntityId === undefined || magicEntityId === id ? {} : { magicEntityId }),
    },
  };
}

/** The layouts with every directive of `usages` cleared of the record. */
function clearBookUsages(id: string, usages: readonly WorldRecordBookUsage[]): void {
  const graph = openGraph();
  if (graph === null || usages.length === 0) return;
  const directiveIds = new Set(usages.map((usage) => usage.directiveId));
  const directives = graph.layouts.directives.map((directive) => (directiveIds.has(directive.id) ? withoutRecord(directive, id) : directive));
  projects.getState().updateLayouts({ ...graph.layouts, directives });
}

/**
 * Deletes the record after the writer agrees, removing it from every scene's lists,
 * every other record's links and the book's lore and magic spreads first. A deletion that cannot read or remove the
 * record's file stops there with "World delete failed: {reason}" in the banner; the
 * links already removed stay removed and the index still lists the record.
 */
export async function deleteWorldRecord(id: string): Promise<void> {
  if (openGraph() === null || !(await saveWorldRecord(projects))) return;
  const graph = openGraph();
  if (graph === null) return;
  const summary = summaryOf(graph, id);
  if (summary === undefined) return;
  const sceneIds = scenesReferencingWorldRecord(graph, id);
  const links = linkingWorldSummaries(graph.worldIndex, id);
  const bookUsages = worldRecordBookUsages(graph, id);
  let agreed: boolean;
  try {
    agreed = await confirm(deletionQuestion(summary.name, sceneIds.length, links.length, bookUsages));
  } catch {
    agreed = false;
  }
  if (!agreed) return;
  for (const sceneId of sceneIds) {
    const scene = openGraph()?.scenes.get(sceneId);
    if (scene === undefined) continue;
    const world = { ...scene.world };
    for (const type of kWorldTypes) world[sceneWorldListKeys[type]] = world[sceneWorldListKeys[type]].filter((listed) => listed !== id);
    projects.getState().updateScene(sceneId, { world });
  }
  await removeLinksTo(id, [...new Set(links.map((link) => link.source.id))]);
  clearBookUsages(id, bookUsages);
  const root = openGraph()?.root;
  if (root === undefined) return;
  try {
    const entity = records.getState().entities.get(id) ?? (await loadWorldEntity(root, summary.type, id));
    await records.getState().remove(root, entity);
  } catch (cause) {
    projects.getState().setError(kWorldDeleteFailedPrefix + errorText(cause));
    return;
  }
  const now = openGraph();
  if (now !== null) projects.getState().updateWorldIndex(removeWorldSummary(now.worldIndex, id));
}

/** The Study's display of a character or a place: the record, or nothing when cleared. */
export function setStudyDisplay(entity: Pick<WorldEntity, "id" | "type">, shown: boolean): void {
  if (openGraph() === null) return;
  const value = shown ? entity.id : null;
  projects.getState().updateSession(entity.type === "character" ? { studyPortraitCharacterId: value } : { studyPlaceId: value });
}

/** Switches the browser's type filter. */
export function setWorldType(type: "all" | WorldType): void {
  if (openGraph() !== null) projects.getState().updateSession({ activeWorldType: type });
}

/** Opens a linked scene in the draft view. */
export async function openLinkedScene(sceneId: string): Promise<void> {
  if (await projects.getState().switchScene(sceneId)) projects.getState().updateSession({ workspaceMode: "draft" });
}
