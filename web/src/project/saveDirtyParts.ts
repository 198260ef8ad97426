// One save of the open project: the dirty records written one after another, the
// scenes and the challenge collection together in one journaled transaction when the
// collection must change with them.
import { kChallengeCollectionPath, recordUnitRecounts, type ChallengeCollection } from "../challenges";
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

/** The held records after the manifest, in writing order (the world index after the layouts), with their marks. */
const kHeldWritesBeforeWorld: ReadonlyArray<[PartMark, HeldRecordKey]> = [
  ["dirtyMedia", "media"],
  ["dirtyLayouts", "layouts"],
];
const kHeldWritesAfterWorld: ReadonlyArray<[PartMark, HeldRecordKey]> = [
  ["dirtyBookSettings", "bookSettings"],
  ["dirtyMarginalia", "marginalia"],
  ["dirtyArchive", "archive"],
  ["dirtyAtlas", "atlas"],
  ["dirtyTimeline", "timeline"],
];

/** A held record's text as read, or null for one that has no file to write. */
function heldText(record: HeldRecord): string | null {
  return record.state === "read" ? toProjectJson(record.json) : null;
}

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
  const writeHeld = async (writes: ReadonlyArray<[PartMark, HeldRecordKey]>) => {
    for (const [mark, key] of writes) {
      const text = marks[mark] ? heldText(graph[key]) : null;
      if (text !== null) await commands.writeProjectFile(root, kHeldRecordFiles[key], text);
    }
  };
  await writeHeld(kHeldWritesBeforeWorld);
  if (marks.dirtyWorldIndex) await commands.writeProjectFile(root, kWorldIndexPath, toProjectJson(graph.worldIndex));
  await writeHeld(kHeldWritesAfterWorld);
  return written;
}
