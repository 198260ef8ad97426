// The script engine compiles the record readers the first time they run, and each
// validator sets itself up on its first record: the first opening of a session paid
// that on the writer's time. One opening of a sample project held in memory, while the
// library is idle, pays it before the writer opens a book. It reads nothing from disk
// and writes nothing anywhere.
import type { Settled } from "../app";
import { countSceneWords, documentJsonLength, type RichTextNode } from "../document";
import { missingFileText, toProjectJson, type ProjectCommands } from "../records";
import { newChapter } from "./chapter";
import { loadProject, type ProjectLoadResult } from "./loadProject";
import { newProjectGraph } from "./newProject";
import { newScene } from "./scene";
import { wholeProjectWrites } from "./writeWholeProject";

const kRoot = "/vellumwick-warm-up";

/**
 * Scenes in the sample. The engine compiles a function to faster code only once it
 * has run many times: read once, the scene readers still ran at half speed through
 * the first hundreds of scenes of a real opening.
 */
export const kSampleScenes = 400;

/** The record files of a project of one chapter holding `kSampleScenes` scenes, by path. */
function sampleFiles(): Map<string, string> {
  const graph = newProjectGraph(kRoot, "Warm-up");
  const at = graph.manifest.metadata.createdAt;
  const sceneIds = Array.from({ length: kSampleScenes }, (_, index) => `sc_warm_${index}`);
  const chapter = newChapter("ch_warm", "Chapter", sceneIds, at);
  const content: RichTextNode = {
    type: "doc",
    content: [{ type: "paragraph", content: [{ type: "text", text: "A line of the warm-up scene." }] }],
  };
  const statistics = { wordCount: countSceneWords(content), characterCount: documentJsonLength(content) };
  const scenes = sceneIds.map((id) => ({ ...newScene(id, chapter.id, "Scene", at), content, statistics }));
  const sample = {
    ...graph,
    manifest: { ...graph.manifest, manuscript: { chapterOrder: [chapter.id], looseSceneOrder: [] } },
    chapters: new Map([[chapter.id, chapter]]),
    scenes: new Map(scenes.map((scene) => [scene.id, scene])),
    session: { ...graph.session, activeSceneId: sceneIds[0] },
  };
  return new Map(wholeProjectWrites(sample).map(({ relativePath, record }) => [relativePath, toProjectJson(record)]));
}

/** Commands over `files` alone: a file not among them is missing, and nothing can be written. */
function memoryCommands(files: ReadonlyMap<string, string>): ProjectCommands {
  const refuse = () => Promise.reject(new Error("the warm-up project is read-only"));
  // A missing file fails with the native side's own text, as a real read of one does.
  const read = (path: string): Settled<string> => {
    const text = files.get(path);
    return text === undefined ? { ok: false, error: missingFileText(path) } : { ok: true, value: text };
  };
  return {
    readProjectFile: (_root, path) => {
      const outcome = read(path);
      return outcome.ok ? Promise.resolve(outcome.value) : Promise.reject(outcome.error);
    },
    readProjectFiles: (_root, paths) => Promise.resolve(paths.map(read)),
    recoverProjectTransactions: () => Promise.resolve({ replayed: 0, setAside: [], blocked: [] }),
    writeProjectFile: refuse,
    listProjectFiles: refuse,
    ensureNewProject: refuse,
    prepareMigration: refuse,
    backupLayoutForMigration: refuse,
  };
}

/** The opening of the one-chapter sample project held in memory. */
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
