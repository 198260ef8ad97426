// Keeping a damaged record safe before its default replaces it: the file is copied
// beside itself under a dated name, so that the next save cannot destroy the only copy.
import type { ProjectCommands } from "./projectCommands";
import { failure } from "./projectJson";
import { nowTimestamp } from "./timestamps";
import { errorText } from "../app";

/**
 * The name a damaged file is copied to: "book/book-settings.json" at
 * 2025-03-01T09:30:00.000Z gives "book/book-settings.damaged-2025-03-01T09-30-00.000Z.json"
 * (no colons, which some file systems refuse).
 */
export function setAsidePath(relativePath: string, at: string): string {
  const stamp = at.replaceAll(":", "-");
  const dot = relativePath.lastIndexOf(".");
  const slash = relativePath.lastIndexOf("/");
  return dot > slash + 1
    ? `${relativePath.slice(0, dot)}.damaged-${stamp}${relativePath.slice(dot)}`
    : `${relativePath}.damaged-${stamp}`;
}

/** What the user is told about a damaged file that was set aside. */
export function setAsideNotice(relativePath: string, asidePath: string): string {
  return `Project file '${relativePath}' was damaged and has been set aside as '${asidePath}'; its defaults are in use.`;
}

/**
 * Copies the damaged file's `text` beside it and resolves with the notice for the
 * user. Rejects with "Could not set aside damaged project file '{}': {}" when the copy
 * cannot be written: the opening must stop rather than let a save overwrite it.
 */
export async function setAsideDamaged(
  commands: ProjectCommands,
  root: string,
  relativePath: string,
  text: string,
): Promise<string> {
  const asidePath = setAsidePath(relativePath, nowTimestamp());
  try {
    await commands.writeProjectFile(root, asidePath, text);
  } catch (cause) {
    throw failure(`Could not set aside damaged project file '${relativePath}': ${errorText(cause)}`);
  }
  return setAsideNotice(relativePath, asidePath);
}
