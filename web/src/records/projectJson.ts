// Record files as text: JSON with two-space indentation and no final newline.
import { errorText } from "../app";
import type { ProjectCommands } from "./projectCommands";

/** The record as its file holds it, keys in the record's own order. */
export function toProjectJson(record: unknown): string {
  return JSON.stringify(record, null, 2);
}

/** A failure whose message is exactly the text the user should read. */
export function failure(cause: unknown): Error {
  return cause instanceof Error ? cause : new Error(errorText(cause));
}

/** Parses a record file's text; throws the parser's own SyntaxError, unchanged. */
export function parseProjectJson(text: string): unknown {
  return JSON.parse(text) as unknown;
}

/** `write_project_file` with the record's JSON text; rejects with the command's text. */
export async function writeProjectJson(
  commands: ProjectCommands,
  root: string,
  relativePath: string,
  record: unknown,
): Promise<void> {
  try {
    await commands.writeProjectFile(root, relativePath, toProjectJson(record));
  } catch (cause) {
    throw failure(cause);
  }
}
