// The book's records at opening: book settings, layouts and marginalia, each
// validated, with its default when the file is absent. A damaged file is set aside
// before its default takes its place, since the next save of that part rewrites it.
// A first-version layout file is migrated in memory here and reaches the disk only
// through the migration, which backs the old file up first.
import {
  BookSettings,
  defaultBookSettings,
  defaultMarginalia,
  emptyLayoutOverrides,
  kBookSettingsPath,
  kLayoutOverridesPath,
  kMarginaliaPath,
  LayoutOverrides,
  Marginalia,
  migrateLayoutOverrides,
} from "../book";
import { readRecordFile, setAsideDamaged, tryParseJson, type ProjectCommands } from "../records";
import type { BookRecords } from "./graph";
import { validated } from "./validation";

export type BookRecordsAtOpening = BookRecords & {
  /** True when the layout file read was of version 1: the migration must back it up before replacing it. */
  firstVersionLayoutFile: boolean;
};

type Outcome<T> = { ok: true; record: T } | { ok: false };

function attempt<T>(read: () => T): Outcome<T> {
  try {
    return { ok: true, record: read() };
  } catch {
    return { ok: false };
  }
}

/**
 * Reads one record: `fallback` when the file is absent or unreadable; `read` of its
 * JSON; and when the text is not JSON or `read` throws, the file set aside (its
 * notice added) and `fallback`. Rejects only when the copy cannot be written.
 */
async function readValidated<T>(
  commands: ProjectCommands,
  root: string,
  relativePath: string,
  read: (json: unknown) => Outcome<T>,
  fallback: () => T,
  notices: string[],
): Promise<T> {
  const text = await readRecordFile(commands, root, relativePath);
  if (text === null) return fallback();
  const parsed = tryParseJson(text);
  const outcome = parsed === undefined ? { ok: false as const } : read(parsed.value);
  if (outcome.ok) return outcome.record;
  notices.push(await setAsideDamaged(commands, root, relativePath, text));
  return fallback();
}

function isFirstVersion(json: unknown): boolean {
  return typeof json === "object" && json !== null && (json as { schemaVersion?: unknown }).schemaVersion === 1;
}

/**
 * Reads and validates the three book records; `chapterOf` gives a scene's chapter id
 * for a first-version layout file. Such a file that cannot be migrated whole gives
 * empty layouts and stays on disk (the migration backs it up before replacing it);
 * any other damaged file is set aside. Rejects with "Could not set aside damaged
 * project file '{}': {}" when a copy cannot be written.
 */
export async function readBookRecords(
  commands: ProjectCommands,
  root: string,
  chapterOf: (sceneId: string) => string | undefined,
  notices: string[],
): Promise<BookRecordsAtOpening> {
  let firstVersionLayoutFile = false;
  const readLayouts = (json: unknown): Outcome<LayoutOverrides> => {
    if (!isFirstVersion(json)) return attempt(() => validated(LayoutOverrides, json));
    firstVersionLayoutFile = true;
    const migrated = attempt(() => validated(LayoutOverrides, migrateLayoutOverrides(json, chapterOf)));
    return migrated.ok ? migrated : { ok: true, record: emptyLayoutOverrides() };
  };
  const [bookSettings, layouts, marginalia] = await Promise.all([
    readValidated(commands, root, kBookSettingsPath, (json) => attempt(() => validated(BookSettings, json)), defaultBookSettings, notices),
    readValidated(commands, root, kLayoutOverridesPath, readLayouts, emptyLayoutOverrides, notices),
    readValidated(commands, root, kMarginaliaPath, (json) => attempt(() => validated(Marginalia, json)), defaultMarginalia, notices),
  ]);
  return { bookSettings, layouts, marginalia, firstVersionLayoutFile };
}
