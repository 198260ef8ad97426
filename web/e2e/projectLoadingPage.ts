// Put into the test host's page by projectLoading.test.mjs: the project loader with
// the real command wrappers and the real confirmation, and results as plain JSON.
import { confirm, invoke } from "../src/app";
import type { ProjectGraph } from "../src/project";
import type { ProjectCommands } from "../src/records";
import { createProjectOnDisk, loadProject, migrateProject, type ProjectLoadResult } from "../src/project";

function plainGraph(graph: ProjectGraph) {
  return { ...graph, chapters: Object.fromEntries(graph.chapters), scenes: Object.fromEntries(graph.scenes) };
}

function plainLoad(result: ProjectLoadResult) {
  const { migrationSource: _source, ...rest } = result;
  return { ...rest, graph: plainGraph(result.graph) };
}

// Each call settles as data, so that a failure's text reaches the test unchanged.
async function settle<T>(work: () => Promise<T>) {
  try {
    return { ok: true, value: await work() };
  } catch (failure) {
    return { ok: false, value: failure instanceof Error ? failure.message : String(failure) };
  }
}

const loading = {
  create: (root: string, title: string) => settle(async () => plainGraph(await createProjectOnDisk(root, title))),
  open: (root: string) => settle(async () => plainLoad(await loadProject(root))),
  /** Opens, and when a migration is due asks and migrates; null when declined. */
  openAndMigrate: (root: string) =>
    settle(async () => {
      const load = await loadProject(root);
      if (!load.migrationRequired) throw new Error("no migration was required");
      const graph = await migrateProject(load, (question) => confirm(question));
      return graph === null ? null : plainGraph(graph);
    }),
  /** For the benchmark: how long opening takes in the page, and what it read. */
  timeOpen: (root: string) =>
    settle(async () => {
      const start = performance.now();
      const load = await loadProject(root);
      return { ms: performance.now() - start, chapters: load.graph.chapters.size, scenes: load.graph.scenes.size };
    }),
  /** The benchmark's baseline: the same files read raw, `inFlight` at a time (up to 256, as the loader keeps them), nothing parsed. */
  timeRawReads: (root: string, paths: string[], inFlight = 256) =>
    settle(async () => {
      const start = performance.now();
      const queue = [...paths];
      const worker = async () => {
        for (let next = queue.shift(); next !== undefined; next = queue.shift()) {
          await invoke("read_project_file", { root, relativePath: next });
        }
      };
      await Promise.all(Array.from({ length: inFlight }, worker));
      return { ms: performance.now() - start, files: paths.length };
    }),
  /** The page's own work in an opening: the loader over the project's texts read beforehand, each read answered at once. */
  timeOpenFromMemory: (root: string, paths: string[]) =>
    settle(async () => {
      const texts = new Map<string, string>();
      for (const relativePath of paths) texts.set(relativePath, await invoke<string>("read_project_file", { root, relativePath }));
      const commands = {
        readProjectFile: async (_root: string, relativePath: string) => {
          const text = texts.get(relativePath);
          if (text === undefined) throw `Project file '${relativePath}' not found or unreadable`;
          return text;
        },
        recoverProjectTransactions: async () => ({ replayed: 0, setAside: [], blocked: [] }),
      } as unknown as ProjectCommands;
      const start = performance.now();
      await loadProject(root, commands);
      return { ms: performance.now() - start };
    }),
};

(window as unknown as { __vwProjectLoading: typeof loading }).__vwProjectLoading = loading;
