// A new project: its graph in memory, and laying it on disk.
import {
  failure,
  kFirstChapterId,
  kFirstSceneId,
  nativeProjectCommands,
  newUuid,
  nowTimestamp,
  type ProjectCommands,
} from "../records";
import { emptyMediaIndex } from "../media";
import { newChapter } from "./chapter";
import { defaultWorldIndex } from "../world";
import { absentHeldRecords, defaultBookRecords, type ProjectGraph } from "./graph";
import { newProjectIdentity, type ProjectManifest } from "./manifest";
import { newScene } from "./scene";
import { defaultSession } from "./session";
import { writeWholeProject } from "./writeWholeProject";

/**
 * The graph of a new project: chapter "Chapter One" holding scene "Opening Scene",
 * every timestamp the same moment, a fresh project id, the empty world index and the
 * book's default records. The records whose schemas a later build owns start absent:
 * an absent file reads as its default.
 */
export function newProjectGraph(root: string, title: string, author = "", language = "English"): ProjectGraph {
  const at = nowTimestamp();
  const manifest: ProjectManifest = {
    schemaVersion: 5,
    projectId: newUuid(),
    metadata: { title, ...(author === "" ? {} : { author }), language, createdAt: at, updatedAt: at },
    manuscript: { chapterOrder: [kFirstChapterId], looseSceneOrder: [] },
    identity: newProjectIdentity(title, author),
  };
  const chapter = newChapter(kFirstChapterId, "Chapter One", [kFirstSceneId], at);
  const scene = newScene(kFirstSceneId, kFirstChapterId, "Opening Scene", at);
  return {
    root,
    manifest,
    chapters: new Map([[chapter.id, chapter]]),
    scenes: new Map([[scene.id, scene]]),
    session: { ...defaultSession(kFirstSceneId), expandedChapterIds: [kFirstChapterId] },
    worldIndex: defaultWorldIndex(),
    media: emptyMediaIndex(),
    ...defaultBookRecords(),
    ...absentHeldRecords(),
  };
}

/**
 * Creates the project folder's tree and writes a new project into it. Rejects with
 * the failing command's text ("The selected folder already contains a project", …).
 */
export async function createProjectOnDisk(
  root: string,
  title: string,
  author = "",
  language = "English",
  commands: ProjectCommands = nativeProjectCommands,
): Promise<ProjectGraph> {
  const graph = newProjectGraph(root, title, author, language);
  try {
    await commands.ensureNewProject(root);
  } catch (cause) {
    throw failure(cause);
  }
  await writeWholeProject(graph, commands);
  return graph;
}
