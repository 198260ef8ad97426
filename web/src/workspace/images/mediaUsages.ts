// Where an image of the open project is used, as the library's cards and the deletion
// question list it.
import { bookMediaUsages, layoutMediaUsages, type BookMediaUsage } from "../../book";
import { isMediaUsageType, sceneMediaUsages, type MediaUsage } from "../../media";
import type { ProjectGraph } from "../../project";
import { worldMediaUsages } from "../../world";

function asMediaUsages(rows: readonly BookMediaUsage[]): MediaUsage[] {
  return rows.flatMap((row) => (isMediaUsageType(row.type) ? [{ ...row, type: row.type }] : []));
}

/** The usages the scene library shows: the scenes', the book placements', then the chapter openings and the paper texture. */
export function libraryUsages(graph: ProjectGraph, id: string): MediaUsage[] {
  return [
    ...sceneMediaUsages(graph, id),
    ...asMediaUsages(layoutMediaUsages(graph.layouts, id)),
    ...asMediaUsages(bookMediaUsages(graph, id)),
  ];
}

/** The usages the deletion question lists, in its order: scenes, book placements, world records, then the book's own. */
export function deletionUsages(graph: ProjectGraph, id: string): MediaUsage[] {
  return [
    ...sceneMediaUsages(graph, id),
    ...asMediaUsages(layoutMediaUsages(graph.layouts, id)),
    ...worldMediaUsages(graph.worldIndex, id),
    ...asMediaUsages(bookMediaUsages(graph, id)),
  ];
}

/** The usages a world record's library shows: the scene library's, then the world records'. */
export function worldRecordLibraryUsages(graph: ProjectGraph, id: string): MediaUsage[] {
  return [...libraryUsages(graph, id), ...worldMediaUsages(graph.worldIndex, id)];
}
