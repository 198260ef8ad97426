// Reading an optional record file, where any failure to read means "use the default".
import type { ProjectCommands } from "./projectCommands";

/**
 * The file's text, or null when it cannot be read for any reason (absent, a folder,
 * not UTF-8). Nothing is lost by falling back here: a file that cannot be read as
 * text is also never overwritten with text it could have been copied from.
 */
export async function readRecordFile(commands: ProjectCommands, root: string, relativePath: string): Promise<string | null> {
  try {
    return await commands.readProjectFile(root, relativePath);
  } catch {
    return null;
  }
}

/** JSON text parsed, or undefined when it is not JSON. */
export function tryParseJson(text: string): { value: unknown } | undefined {
  try {
    return { value: JSON.parse(text) as unknown };
  } catch {
    return undefined;
  }
}
