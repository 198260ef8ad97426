// Where an image of the open project is used, as the library's cards and the deletion
// question list it.
import { sceneMediaUsages, type MediaUsage } from "../../media";
import type { ProjectGraph } from "../../project";

/** The usages the scene library shows: the scenes'. */
export function libraryUsages(graph: ProjectGraph, id: string): MediaUsage[] {
  return sceneMediaUsages(graph, id);
}

/** The usages the deletion question lists, in its order: the scenes'. */
export function deletionUsages(graph: ProjectGraph, id: string): MediaUsage[] {
  return sceneMediaUsages(graph, id);
}
