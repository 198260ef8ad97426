// Typed wrappers of the native project storage commands. They add no text of their
// own: a failure rejects with the command's text, which the caller shows after the
// name of its operation.
import { invoke, invokeEach, type Settled } from "../app";

/** One file of a journaled write. */
export interface ProjectRecordWrite {
  readonly relativePath: string;
  readonly contents: string;
}

/** The file's whole text. Rejects with "Project file '…' not found or unreadable: …". */
export function readProjectFile(root: string, relativePath: string): Promise<string> {
  return invoke<string>("read_project_file", { root, relativePath });
}

/** Each file's whole text or its read's failure, in order, read together in one message. */
export function readProjectFiles(root: string, relativePaths: readonly string[]): Promise<Array<Settled<string>>> {
  return invokeEach<string>(
    "read_project_file",
    relativePaths.map((relativePath) => ({ root, relativePath })),
  );
}

/** Replaces the file with `contents` as a whole, creating missing folders. */
export async function writeProjectFile(root: string, relativePath: string, contents: string): Promise<void> {
  await invoke<null>("write_project_file", { root, relativePath, contents });
}

/** Removes the file; a file that is already gone is no failure. */
export async function deleteProjectFile(root: string, relativePath: string): Promise<void> {
  await invoke<null>("delete_project_file", { root, relativePath });
}

/** Every file of the project as a "/"-separated relative path, in byte order. */
export function listProjectFiles(root: string): Promise<string[]> {
  return invoke<string[]>("list_project_files", { root });
}

/** Creates the standard folder tree; rejects when the folder already holds a project. */
export async function ensureNewProject(root: string): Promise<void> {
  await invoke<null>("ensure_new_project", { root });
}

/** Writes the three files of a first-layout project. */
export async function initializeProject(
  root: string,
  projectJson: string,
  sceneJson: string,
  sessionJson: string,
): Promise<void> {
  await invoke<null>("initialize_project", { root, projectJson, sceneJson, sessionJson });
}

/** Creates the standard folder tree beside an older project's files. */
export async function prepareMigration(root: string): Promise<void> {
  await invoke<null>("prepare_migration", { root });
}

/** Keeps a copy of a first-version layout file; false when there is none. */
export function backupLayoutForMigration(root: string): Promise<boolean> {
  return invoke<boolean>("backup_layout_for_migration", { root });
}

/** Writes the scene, then project.json, without a journal. */
export async function atomicWriteProjectFiles(
  root: string,
  projectJson: string,
  sceneRelativePath: string,
  sceneJson: string,
): Promise<void> {
  await invoke<null>("atomic_write_project_files", { root, projectJson, sceneRelativePath, sceneJson });
}

/** Writes `records` as one journaled transaction named by `transactionId`. */
export async function atomicWriteProjectRecords(
  root: string,
  transactionId: string,
  records: readonly ProjectRecordWrite[],
): Promise<void> {
  await invoke<null>("atomic_write_project_records", { root, transactionId, records });
}

/**
 * Replays journals left by interrupted saves; resolves with the report of what was
 * replayed, set aside as damaged and kept because it could not be applied
 * (`JournalReplayReport`).
 */
export function recoverProjectTransactions(root: string): Promise<unknown> {
  return invoke<unknown>("recover_project_transactions", { root });
}
