// One save of the open project: the dirty records written one after another, the
// scenes and the challenge collection together in one journaled transaction when the
// collection must change with them.
import { kBookSettingsPath, kLayoutOverridesPath, kMarginaliaPath } from "../book";
import { kChallengeCollectionPath, recordUnitRecounts, type ChallengeCollection } from "../challenges";
import { kMediaIndexPath } from "../media";
import { chapterPath } from "./chapter";
import { atomicWriteProjectRecords, newUuid, nowTimestamp, toProjectJson, writeProjectFile } from "../records";
import { kWorldIndexPath } from "../world";
import { kHeldRecordFiles, type HeldRecord, type HeldRecordKey, type ProjectGraph } from "./graph";
import { kManifestPath } from "./manifest";
import { scenePath } from "./scene";
import { kSessionPath } from "./session";
import type { DirtyMarks, PartMark } from "./dirtyMarks";

/** The two commands a save uses; a test can stand in for them. */
export interface SaveCommands {
  writeProjectFile(root: string, relativePath: string, contents: string): Promise<void>;
  atomicWriteProjectRecords(
    root: string,
    transactionId: string,
    records: ReadonlyArray<{ relativePath: string; contents: string }>,
  ): Promise<void>;
}

export const nativeSaveCommands: SaveCommands = { writeProjectFile, atomicWriteProjectRecords };

/** A held record's file and its text as read; no text for one that has no file to write. */
function held(graph: ProjectGraph, key: HeldRecordKey): [string, string | null] {
  const record: HeldRecord = graph[key];
  return [kHeldRecordFiles[key], record.state === "read" ? toProjectJson(record.json) : null];
}

/** The records after the manifest, in writing order, with their marks. */
const kPartWrites: ReadonlyArray<[PartMark, (graph: ProjectGraph) => [string, string | null]]> = [
  ["dirtyMedia", (graph) => [kMediaIndexPath, toProjectJson(graph.media)]],
  ["dirtyLayouts", (graph) => [kLayoutOverridesPath, toProjectJson(graph.layouts)]],
  ["dirtyWorldIndex", (graph) => [kWorldIndexPath, toProjectJson(graph.worldIndex)]],
  ["dirtyBookSettings", (graph) => [kBookSettingsPath, toProjectJson(graph.bookSettings)]],
  ["dirtyMarginalia", (graph) => [kMarginaliaPath, toProjectJson(graph.marginalia)]],
  ["dirtyArchive", (graph) => held(graph, "archive")],
  ["dirtyAtlas", (graph) => held(graph, "atlas")],
  ["dirtyTimeline", (graph) => held(graph, "timeline")],
];

/**
 * Writes what `marks` name of `graph`, stopping at the first failure (rejecting with
 * the command's text): the dirty scenes with the recounted collection in one
 * transaction when challenges are dirty and there is a collection, each dirty chapter,
 * each dirty scene not written yet, the session always, then the manifest and the
 * other dirty records. Resolves with the collection as written, or undefined when the
 * transaction did not run.
 */
export async function saveDirtyParts(
  graph: ProjectGraph,
  marks: DirtyMarks,
  commands: SaveCommands = nativeSaveCommands,
): Promise<ChallengeCollection | undefined> {
  const { root } = graph;
  const dirtyScenes = [...marks.dirtyScenes].filter((id) => graph.scenes.has(id));
  let written: ChallengeCollection | undefined;
  if (marks.dirtyChallenges && graph.challenges !== undefined) {
    const transactionId = newUuid();
    written = recordUnitRecounts(graph.challenges, dirtyScenes, transactionId, nowTimestamp());
    await commands.atomicWriteProjectRecords(root, transactionId, [
      ...dirtyScenes.map((id) => ({ relativePath: scenePath(id), contents: toProjectJson(graph.scenes.get(id)) })),
      { relativePath: kChallengeCollectionPath, contents: toProjectJson(written) },
    ]);
  }
  for (const id of marks.dirtyChapters) {
    const chapter = graph.chapters.get(id);
    if (chapter !== undefined) await commands.writeProjectFile(root, chapterPath(id), toProjectJson(chapter));
  }
  if (written === undefined) {
    for (const id of dirtyScenes) await commands.writeProjectFile(root, scenePath(id), toProjectJson(graph.scenes.get(id)));
  }
  await commands.writeProjectFile(root, kSessionPath, toProjectJson(graph.session));
  if (marks.dirtyManifest) await commands.writeProjectFile(root, kManifestPath, toProjectJson(graph.manifest));
  for (const [mark, write] of kPartWrites) {
    if (!marks[mark]) continue;
    const [relativePath, text] = write(graph);
    if (text !== null) await commands.writeProjectFile(root, relativePath, text);
  }
  return written;
}
