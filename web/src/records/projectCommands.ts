// The project commands that loading and migration use, as one interface, so that a
// test can stand in for the native side with a recording fake.
import {
  backupLayoutForMigration,
  ensureNewProject,
  listProjectFiles,
  prepareMigration,
  readProjectFile,
  readProjectFiles,
  recoverProjectTransactions,
  writeProjectFile,
} from "./commands";
import type { Settled } from "../app";

export interface ProjectCommands {
  readProjectFile(root: string, relativePath: string): Promise<string>;
  /** Each file's text or its read's failure text, in order; never rejects. */
  readProjectFiles(root: string, relativePaths: readonly string[]): Promise<Array<Settled<string>>>;
  writeProjectFile(root: string, relativePath: string, contents: string): Promise<unknown>;
  listProjectFiles(root: string): Promise<string[]>;
  recoverProjectTransactions(root: string): Promise<unknown>;
  ensureNewProject(root: string): Promise<unknown>;
  prepareMigration(root: string): Promise<unknown>;
  /** Keeps a copy of the layout file; false when there is none. */
  backupLayoutForMigration(root: string): Promise<boolean>;
}

/** The text a project command rejects with when `relativePath` is not there to read. */
export function missingFileText(relativePath: string): string {
  return `Project file '${relativePath}' not found or unreadable: No such file or directory (os error 2)`;
}

/** The native commands themselves. */
export const nativeProjectCommands: ProjectCommands = {
  readProjectFile,
  readProjectFiles,
  writeProjectFile,
  listProjectFiles,
  recoverProjectTransactions,
  ensureNewProject,
  prepareMigration,
  backupLayoutForMigration,
};
