// Migrating an older project after the user agrees: the upgraded records are checked
// first, every file about to be replaced is backed up, and only then is it rewritten.
import { errorText } from "../app";
import { kLayoutOverridesPath } from "../book";
import { Chapter, chapterPath } from "./chapter";
import type { ProjectGraph } from "./graph";
import { checkManuscriptIntegrity } from "./integrity";
import type { ProjectLoadResult } from "./loadProject";
import { kManifestPath, ProjectManifest } from "./manifest";
import { failure, nativeProjectCommands, type ProjectCommands } from "../records";
import { Scene, scenePath } from "./scene";
import { kSessionPath, Session } from "./session";
import { validated } from "./validation";
import { wholeProjectWrites, writeWholeProject } from "./writeWholeProject";

export const kMigrationQuestion =
  "This project needs a safe schema migration. Existing files, including the original layout file, will be backed up before replacement. Continue?";

/** Asks a yes/no question and resolves with the answer. */
export type Confirm = (question: string) => Promise<boolean>;

function checked<T>(relativePath: string, read: () => T): T {
  try {
    return read();
  } catch (cause) {
    throw failure(`Could not migrate ${relativePath}: ${errorText(cause)}`);
  }
}

/**
 * The graph held to the current schemas, record by record, and then to the
 * manuscript's integrity, so that a migration never writes a project that cannot
 * open. Throws "Could not migrate {file}: {zod's issue list}" for the first record
 * that does not pass, or the integrity text.
 */
export function validatedGraph(graph: ProjectGraph): ProjectGraph {
  const chapters = new Map<string, Chapter>();
  for (const [id, chapter] of graph.chapters) {
    chapters.set(id, checked(chapterPath(id), () => validated(Chapter, chapter)));
  }
  const scenes = new Map<string, Scene>();
  for (const [id, scene] of graph.scenes) {
    scenes.set(id, checked(scenePath(id), () => validated(Scene, scene)));
  }
  const upgraded: ProjectGraph = {
    ...graph,
    manifest: checked(kManifestPath, () => validated(ProjectManifest, graph.manifest)),
    chapters,
    scenes,
    session: checked(kSessionPath, () => validated(Session, graph.session)),
  };
  checkManuscriptIntegrity(upgraded);
  return upgraded;
}

/** The backup name of a file replaced by a migration from `version`: "project.v4-backup.json". */
export function migrationBackupPath(relativePath: string, version: number): string {
  const stem = relativePath.endsWith(".json") ? relativePath.slice(0, -".json".length) : relativePath;
  return `${stem}.v${version}-backup.json`;
}

/**
 * Copies every existing file that `writes` will replace to its backup name, keeping a
 * backup that is already there (an earlier attempt's copy is the original). Rejects
 * with "Could not back up {file} before migration: {reason}".
 */
async function backUpReplacedFiles(
  commands: ProjectCommands,
  graph: ProjectGraph,
  source: NonNullable<ProjectLoadResult["migrationSource"]>,
  backedUpElsewhere: ReadonlySet<string>,
): Promise<void> {
  const existing = new Set(await commands.listProjectFiles(graph.root));
  for (const { relativePath } of wholeProjectWrites(graph)) {
    const backupPath = migrationBackupPath(relativePath, source.schemaVersion);
    if (!existing.has(relativePath) || existing.has(backupPath) || backedUpElsewhere.has(relativePath)) continue;
    try {
      const text = source.texts.get(relativePath) ?? (await commands.readProjectFile(graph.root, relativePath));
      await commands.writeProjectFile(graph.root, backupPath, text);
    } catch (cause) {
      throw failure(`Could not back up ${relativePath} before migration: ${errorText(cause)}`);
    }
  }
}

/**
 * Has the native side keep a copy of a first-version layout file before the project
 * is written whole over it. The copy is made whenever the file read was of version
 * 1, also when it could not be migrated (the record is then empty), so that no
 * placement is lost. The answer of the backup is kept in the record's `migration`.
 */
async function backUpFirstVersionLayouts(commands: ProjectCommands, graph: ProjectGraph): Promise<ProjectGraph> {
  let backupCreated: boolean;
  try {
    backupCreated = await commands.backupLayoutForMigration(graph.root);
  } catch (cause) {
    throw failure(cause);
  }
  const { migration } = graph.layouts;
  return migration === undefined ? graph : { ...graph, layouts: { ...graph.layouts, migration: { ...migration, backupCreated } } };
}

/**
 * Asks `kMigrationQuestion`; on "No" resolves with null and writes nothing. On "Yes":
 * holds the upgraded records to the current schemas (nothing is written when one
 * fails), lays out the standard folders, backs up each file it will replace (a
 * first-version layout file through the native backup), and writes the project
 * whole, the migrated layouts included, `project.json` last. Resolves with the validated graph to
 * open; rejects with the failing step's text.
 */
export async function migrateProject(
  load: ProjectLoadResult,
  confirm: Confirm,
  commands: ProjectCommands = nativeProjectCommands,
): Promise<ProjectGraph | null> {
  if (!(await confirm(kMigrationQuestion))) return null;
  let graph = validatedGraph(load.graph);
  try {
    await commands.prepareMigration(graph.root);
  } catch (cause) {
    throw failure(cause);
  }
  const firstVersionLayouts = load.firstVersionLayoutFile === true;
  if (load.migrationSource !== undefined) {
    // A first-version layout file has the native backup of its own.
    const elsewhere = new Set(firstVersionLayouts ? [kLayoutOverridesPath] : []);
    await backUpReplacedFiles(commands, graph, load.migrationSource, elsewhere);
  }
  if (firstVersionLayouts) graph = await backUpFirstVersionLayouts(commands, graph);
  await writeWholeProject(graph, commands);
  return graph;
}
