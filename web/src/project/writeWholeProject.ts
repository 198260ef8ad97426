// Writing a project's records whole, the manifest last.
import { kBookSettingsPath, kLayoutOverridesPath, kMarginaliaPath } from "../book";
import { kMediaIndexPath } from "../media";
import { chapterPath } from "./chapter";
import type { ProjectGraph } from "./graph";
import { kManifestPath } from "./manifest";
import { nativeProjectCommands, writeProjectJson, type ProjectCommands } from "../records";
import { kWorldIndexPath } from "../world";
import { scenePath } from "./scene";
import { kSessionPath } from "./session";

/** Every file `writeWholeProject` writes, with its record, in writing order. */
export function wholeProjectWrites(graph: ProjectGraph): Array<{ relativePath: string; record: unknown }> {
  return [
    ...[...graph.chapters.values()].map((chapter) => ({ relativePath: chapterPath(chapter.id), record: chapter })),
    ...[...graph.scenes.values()].map((scene) => ({ relativePath: scenePath(scene.id), record: scene })),
    { relativePath: kSessionPath, record: graph.session },
    { relativePath: kMediaIndexPath, record: graph.media },
    { relativePath: kLayoutOverridesPath, record: graph.layouts },
    { relativePath: kWorldIndexPath, record: graph.worldIndex },
    { relativePath: kBookSettingsPath, record: graph.bookSettings },
    { relativePath: kMarginaliaPath, record: graph.marginalia },
    { relativePath: kManifestPath, record: graph.manifest },
  ];
}

/**
 * Writes every chapter, every scene, the session, the media index, the book's layouts,
 * the world index, the book's settings and marginalia, and `project.json` last, one
 * after another, stopping at the first failure (rejecting with its text). Because the
 * manifest comes last, a write that stops half-way leaves the old manifest (or none),
 * and the next attempt starts over. Records held as read (archive, atlas, timeline)
 * and the challenges are never written.
 */
export async function writeWholeProject(
  graph: ProjectGraph,
  commands: ProjectCommands = nativeProjectCommands,
): Promise<void> {
  for (const { relativePath, record } of wholeProjectWrites(graph)) {
    await writeProjectJson(commands, graph.root, relativePath, record);
  }
}
