// The script engine compiles the record readers the first time they run, and each
// validator sets itself up on its first record: the first opening of a session paid
// that on the writer's time. One opening of a small project held in memory, while the
// library is idle, pays it before the writer opens a book. It reads nothing from disk
// and writes nothing anywhere.
import { missingFileText, toProjectJson, type ProjectCommands } from "../records";
import { newChapter } from "./chapter";
import { loadProject, type ProjectLoadResult } from "./loadProject";
import { newProjectGraph } from "./newProject";
import { newScene } from "./scene";
import { wholeProjectWrites } from "./writeWholeProject";

const kRoot = "/vellumwick-warm-up";

/** The record files of a project of one chapter holding one scene, by path. */
function sampleFiles(): Map<string, string> {
  const graph = newProjectGraph(kRoot, "Warm-up");
  const at = graph.manifest.metadata.createdAt;
  const chapter = newChapter("ch_warm", "Chapter", ["sc_warm"], at);
  const scene = newScene("sc_warm", chapter.id, "Scene", at);
  const sample = {
    ...graph,
    manifest: { ...graph.manifest, manuscript: { chapterOrder: [chapter.id], looseSceneOrder: [] } },
    chapters: new Map([[chapter.id, chapter]]),
    scenes: new Map([[scene.id, scene]]),
    session: { ...graph.session, activeSceneId: scene.id },
  };
  return new Map(wholeProjectWrites(sample).map(({ relativePath, record }) => [relativePath, toProjectJson(record)]));
}

/** Commands over `files` alone: a file not among them is missing, and nothing can be written. */
function memoryCommands(files: ReadonlyMap<string, string>): ProjectCommands {
  const refuse = () => Promise.reject(new Error("the warm-up project is read-only"));
  return {
    readProjectFile: (_root, path) => {
      const text = files.get(path);
      // Rejected with the native side's own text, as a real read of a missing file is.
      return text === undefined ? Promise.reject(missingFileText(path)) : Promise.resolve(text);
    },
    recoverProjectTransactions: () => Promise.resolve({ replayed: 0, setAside: [], blocked: [] }),
    writeProjectFile: refuse,
    listProjectFiles: refuse,
    ensureNewProject: refuse,
    prepareMigration: refuse,
    backupLayoutForMigration: refuse,
  };
}

/** The opening of a one-chapter, one-scene project held in memory. */
export function openSampleProject(): Promise<ProjectLoadResult> {
  return loadProject(kRoot, memoryCommands(sampleFiles()));
}

/** Opens the sample project and drops it; a failure only means no head start. */
export async function warmProjectReading(): Promise<void> {
  try {
    await openSampleProject();
  } catch {
    // A real opening reports its own problems.
  }
}
