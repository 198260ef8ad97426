// Opening a project: replay interrupted saves, then read the manifest, chapters,
// scenes and optional records, and check the manuscript. Older layouts are read as
// they are and handed to the migration.
import { errorText, type Settled } from "../app";
import { kBookSettingsPath, kLayoutOverridesPath, kMarginaliaPath } from "../book";
import { ChallengeLoadError, kChallengeCollectionPath, loadChallengeCollection, reconcileChallenges } from "../challenges";
import { defaultWorldIndex, kWorldIndexPath, WorldIndex } from "../world";
import {
  failure,
  nativeProjectCommands,
  parseProjectJson,
  readRecordFile,
  setAsideDamaged,
  tryParseJson,
  type ProjectCommands,
} from "../records";
import { chapterPath, readChapter } from "./chapter";
import {
  kAbsentRecord,
  kHeldRecordFiles,
  type HeldRecord,
  type HeldRecordKey,
  type ProjectGraph,
} from "./graph";
import { checkManuscriptIntegrity } from "./integrity";
import { journalNotices } from "./journalReport";
import { readBookRecords } from "./bookRecordsAtOpening";
import { LegacyProjectV1, LegacySceneV1 } from "./legacy";
import { kMediaIndexPath } from "../media";
import { readMediaIndex } from "./mediaAtOpening";
import { kManifestPath, ProjectManifest } from "./manifest";
import { readScene, scenePath } from "./scene";
import { defaultSession, kSessionPath, Session } from "./session";
import { graphFromLegacyV1, upgradeGraphToV5 } from "./upgrade";
import { validated } from "./validation";

export const kChallengeLoadWarning =
  "Challenge data is damaged or incompatible and was safely skipped. Your manuscript remains available; restore challenge data from a project snapshot before continuing the challenge.";

/** The only journal-replay failure the opening goes past: a build without the command. */
const kReplayCommandMissing = "Command recover_project_transactions not found";

export type ProjectLoadResult = {
  graph: ProjectGraph;
  /** True when the project must be migrated (and rewritten whole) before it is used. */
  migrationRequired: boolean;
  /** The records of a first-layout project. */
  legacy?: { project: LegacyProjectV1; scene: LegacySceneV1 };
  /** Present when the challenge collection was skipped. */
  challengeLoadWarning?: string;
  /** One line per journal not replayed and per damaged optional file (set aside, or kept as it is); shown to the user. */
  recordNotices: string[];
  /** For the migration: the schema version read and the text of every record read. */
  migrationSource?: { schemaVersion: number; texts: Map<string, string> };
  /** True when the layout file read was of version 1 (migrated in memory, kept on disk). */
  firstVersionLayoutFile?: boolean;
};

function isObject(value: unknown): value is Record<string, unknown> {
  return typeof value === "object" && value !== null && !Array.isArray(value);
}

/** Replays interrupted saves; resolves with the notices of the journals not replayed. */
async function replayJournals(commands: ProjectCommands, root: string): Promise<string[]> {
  try {
    return journalNotices(await commands.recoverProjectTransactions(root));
  } catch (cause) {
    const text = errorText(cause);
    if (text !== kReplayCommandMissing) throw failure(text);
    return [];
  }
}

/**
 * Reads started together. A group of reads goes to the host as one message, answered
 * by one (the host runs the reads beside each other), and with eight groups in flight
 * the page checks one group while the host answers the next ones: a message takes
 * longer to reach the host and come back than the page takes to check one group.
 * Eight opened a long novel faster than four; sixteen no faster than eight.
 */
const kReadGroup = 128;
const kGroupsInFlight = 8;

type GroupRead = Promise<Array<Settled<string>>>;

/**
 * A read started now and awaited later, or never when the opening stops first: it is
 * marked handled, so that its failure is not reported as unhandled meanwhile.
 */
function startRead(commands: ProjectCommands, root: string, path: string): Promise<string> {
  const text = commands.readProjectFile(root, path);
  text.catch(() => undefined);
  return text;
}

/** The reads of the `group`th group of `paths`. */
function startGroup(commands: ProjectCommands, root: string, paths: readonly string[], group: number): GroupRead {
  return commands.readProjectFiles(root, paths.slice(group * kReadGroup, (group + 1) * kReadGroup));
}

/**
 * Reads the paths a group at a time, keeping `kGroupsInFlight` groups in flight, and
 * hands each text to `handle` in order. `started` holds the first groups' reads when
 * they were started already. Rejects with the first failure in path order, whether
 * the read's or the handler's, as reading one file after another would; no further
 * group starts after a failure.
 */
async function readEach<T>(
  commands: ProjectCommands,
  root: string,
  paths: readonly string[],
  handle: (text: string, index: number) => T,
  started: readonly GroupRead[] = [],
): Promise<T[]> {
  const groups = [...started];
  const groupCount = Math.ceil(paths.length / kReadGroup);
  const results: T[] = [];
  for (let group = 0; group < groupCount; group++) {
    while (groups.length < Math.min(group + kGroupsInFlight, groupCount)) {
      groups.push(startGroup(commands, root, paths, groups.length));
    }
    const reads = await groups[group]!;
    for (const read of reads) {
      if (!read.ok) throw failure(read.error);
      results.push(handle(read.value, results.length));
    }
  }
  return results;
}

/**
 * `commands` with the reads of `paths` started now, each handed out once to the
 * first call that asks for it; every other call goes to `commands`. The records read
 * after the manuscript then cross with its first reads instead of after its last.
 */
function withEarlyReads(commands: ProjectCommands, root: string, paths: readonly string[]): ProjectCommands {
  const early = new Map<string, Promise<string>>();
  for (const path of paths) early.set(path, startRead(commands, root, path));
  return {
    ...commands,
    readProjectFile(at, path) {
      const text = at === root ? early.get(path) : undefined;
      if (text === undefined) return commands.readProjectFile(at, path);
      early.delete(path);
      return text;
    },
  };
}

/**
 * The first groups of scene reads, started while the chapters are still read: a group
 * leaves as soon as the chapters handled so far list enough scenes, so that the first
 * scenes cross while the last chapters are checked, instead of after them. `started`
 * holds the first groups of the scenes in reading order (the loose ones, then each
 * chapter's), as far as they were started.
 */
function earlySceneReads(commands: ProjectCommands, root: string, looseSceneOrder: readonly string[]) {
  const started: GroupRead[] = [];
  const listed: string[] = looseSceneOrder.map(scenePath);
  const startFull = () => {
    while (listed.length >= (started.length + 1) * kReadGroup && started.length < kGroupsInFlight) {
      started.push(startGroup(commands, root, listed, started.length));
    }
  };
  startFull();
  return {
    started,
    /** The next chapter's scenes, in chapter order. */
    list(sceneOrder: readonly string[]) {
      if (started.length >= kGroupsInFlight) return;
      for (const id of sceneOrder) listed.push(scenePath(id));
      startFull();
    },
  };
}

/** The ids of the scenes to read: the loose ones, then each chapter's in chapter order. */
function sceneIdsToRead(looseSceneOrder: unknown, chapters: unknown[]): string[] {
  const ids = Array.isArray(looseSceneOrder) ? [...looseSceneOrder] : [];
  for (const chapter of chapters) {
    if (isObject(chapter) && Array.isArray(chapter.sceneOrder)) ids.push(...chapter.sceneOrder);
  }
  return ids.map(String);
}

/** The id a record is kept under: its own, or the one it was listed by when it has none. */
function ownId(record: unknown, listedId: string): string {
  return isObject(record) && typeof record.id === "string" ? record.id : listedId;
}

/**
 * The optional records held as read. A file that is not JSON is not held; it stays
 * on disk untouched (held records are never rewritten) and the user is told.
 */
async function readHeldRecords(
  commands: ProjectCommands,
  root: string,
  notices: string[],
): Promise<Record<HeldRecordKey, HeldRecord>> {
  const keys = Object.keys(kHeldRecordFiles) as HeldRecordKey[];
  const reads = await Promise.all(keys.map((key) => readRecordFile(commands, root, kHeldRecordFiles[key])));
  const held = {} as Record<HeldRecordKey, HeldRecord>;
  keys.forEach((key, index) => {
    const text = reads[index]!;
    held[key] = kAbsentRecord;
    if (text === null) return;
    const parsed = tryParseJson(text);
    if (parsed === undefined) {
      notices.push(`Project file '${kHeldRecordFiles[key]}' is damaged and was not read; it is kept as it is and its defaults are in use.`);
      return;
    }
    held[key] = { state: "read", json: parsed.value };
  });
  return held;
}

/**
 * The session, or `fallback` when the file is absent or unreadable. A session that is
 * present but damaged is set aside first (the next save rewrites the file).
 */
async function readSession<T>(
  commands: ProjectCommands,
  root: string,
  read: (json: unknown) => T,
  fallback: () => T,
  notices: string[],
  texts?: Map<string, string>,
): Promise<T> {
  const text = await readRecordFile(commands, root, kSessionPath);
  if (text === null) return fallback();
  texts?.set(kSessionPath, text);
  try {
    return read(parseProjectJson(text));
  } catch {
    notices.push(await setAsideDamaged(commands, root, kSessionPath, text));
    texts?.delete(kSessionPath);
    return fallback();
  }
}

/**
 * The world index, or the empty one when the file is absent or unreadable. An index
 * that is there but not JSON or not valid is set aside first; the record files it
 * listed stay on disk untouched.
 */
async function readWorldIndex(commands: ProjectCommands, root: string, notices: string[]): Promise<WorldIndex> {
  const text = await readRecordFile(commands, root, kWorldIndexPath);
  if (text === null) return defaultWorldIndex();
  const parsed = tryParseJson(text);
  const result = parsed === undefined ? undefined : WorldIndex.safeParse(parsed.value);
  if (result?.success) return result.data;
  notices.push(await setAsideDamaged(commands, root, kWorldIndexPath, text));
  return defaultWorldIndex();
}

async function loadFirstLayout(commands: ProjectCommands, root: string, manifestJson: unknown, manifestText: string) {
  const project = validated(LegacyProjectV1, manifestJson);
  const [scene] = await readEach(commands, root, [project.sceneFile], (text) =>
    validated(LegacySceneV1, parseProjectJson(text)),
  );
  const texts = new Map([[kManifestPath, manifestText]]);
  return {
    graph: graphFromLegacyV1(root, project, scene!),
    migrationRequired: true,
    legacy: { project, scene: scene! },
    recordNotices: [],
    migrationSource: { schemaVersion: 1, texts },
  } satisfies ProjectLoadResult;
}

async function loadOlderVersion(
  commands: ProjectCommands,
  root: string,
  schemaVersion: number,
  manifestJson: Record<string, unknown>,
  manifestText: string,
): Promise<ProjectLoadResult> {
  const texts = new Map([[kManifestPath, manifestText]]);
  const notices: string[] = [];
  const manuscript = isObject(manifestJson.manuscript) ? manifestJson.manuscript : {};
  const chapterIds = Array.isArray(manuscript.chapterOrder) ? manuscript.chapterOrder.map(String) : [];
  const chapterPaths = chapterIds.map(chapterPath);
  const chapterRecords = await readEach(commands, root, chapterPaths, (text, index) => {
    texts.set(chapterPaths[index]!, text);
    return parseProjectJson(text);
  });
  const sceneIds = sceneIdsToRead(manuscript.looseSceneOrder, chapterRecords);
  const scenePaths = sceneIds.map(scenePath);
  const sceneRecords = await readEach(commands, root, scenePaths, (text, index) => {
    texts.set(scenePaths[index]!, text);
    return parseProjectJson(text);
  });
  const scenes = new Map(sceneRecords.map((record, index) => [ownId(record, sceneIds[index]!), record]));
  const chapterOf = (sceneId: string) => {
    const scene = scenes.get(sceneId);
    return isObject(scene) && typeof scene.chapterId === "string" ? scene.chapterId : undefined;
  };
  // The book's records are read as a current project's are, so that the migration
  // writes what the project holds rather than defaults over it.
  const [session, media, held, worldIndex, { firstVersionLayoutFile, ...book }] = await Promise.all([
    readSession<unknown>(commands, root, (json) => json, () => defaultSession(sceneIds[0]), notices, texts),
    readMediaIndex(commands, root, notices),
    readHeldRecords(commands, root, notices),
    readWorldIndex(commands, root, notices),
    readBookRecords(commands, root, chapterOf, notices),
  ]);
  const graph = upgradeGraphToV5({
    root,
    manifest: manifestJson,
    chapters: new Map(chapterRecords.map((record, index) => [ownId(record, chapterIds[index]!), record])),
    scenes,
    session,
    media,
    held,
    book,
    worldIndex,
  });
  return {
    graph,
    migrationRequired: true,
    recordNotices: notices,
    migrationSource: { schemaVersion, texts },
    firstVersionLayoutFile,
  };
}

/**
 * The challenge collection, reconciled with the scenes just read. A collection that
 * is there but damaged is skipped with the warning (its file set aside when it could
 * be read); only a failure to keep that copy stops the opening.
 */
async function readChallenges(commands: ProjectCommands, root: string, scenes: ProjectGraph["scenes"], notices: string[]) {
  try {
    const collection = await loadChallengeCollection(root, commands);
    return collection === undefined ? {} : { challenges: reconcileChallenges(collection, scenes) };
  } catch (cause) {
    if (!(cause instanceof ChallengeLoadError)) throw cause;
    if (cause.setAsideNotice !== undefined) notices.push(cause.setAsideNotice);
    return { challengeLoadWarning: kChallengeLoadWarning };
  }
}

async function loadCurrent(given: ProjectCommands, root: string, manifestJson: unknown): Promise<ProjectLoadResult> {
  const manifest = validated(ProjectManifest, manifestJson);
  const commands = withEarlyReads(given, root, [
    kSessionPath,
    kMediaIndexPath,
    kWorldIndexPath,
    kBookSettingsPath,
    kLayoutOverridesPath,
    kMarginaliaPath,
    ...Object.values(kHeldRecordFiles),
    kChallengeCollectionPath,
  ]);
  const earlyScenes = earlySceneReads(commands, root, manifest.manuscript.looseSceneOrder);
  const chapterList = await readEach(commands, root, manifest.manuscript.chapterOrder.map(chapterPath), (text) => {
    const chapter = readChapter(parseProjectJson(text));
    earlyScenes.list(chapter.sceneOrder);
    return chapter;
  });
  const chapters = new Map(chapterList.map((chapter) => [chapter.id, chapter]));
  const sceneIds = [...manifest.manuscript.looseSceneOrder, ...chapterList.flatMap((chapter) => chapter.sceneOrder)];
  const sceneList = await readEach(
    commands,
    root,
    sceneIds.map(scenePath),
    (text) => readScene(parseProjectJson(text)),
    earlyScenes.started,
  );
  const scenes = new Map(sceneList.map((scene) => [scene.id, scene]));
  const notices: string[] = [];
  const firstSceneId = sceneIds[0];
  const [session, media, held, worldIndex, { firstVersionLayoutFile, ...book }, challengeRead] = await Promise.all([
    readSession(commands, root, (json) => validated(Session, json), () => defaultSession(firstSceneId), notices),
    readMediaIndex(commands, root, notices),
    readHeldRecords(commands, root, notices),
    readWorldIndex(commands, root, notices),
    readBookRecords(commands, root, (sceneId) => scenes.get(sceneId)?.chapterId, notices),
    readChallenges(commands, root, scenes, notices),
  ]);
  if (session.activeSceneId !== undefined && !scenes.has(session.activeSceneId)) {
    if (firstSceneId === undefined) delete session.activeSceneId;
    else session.activeSceneId = firstSceneId;
  }
  const graph: ProjectGraph = { root, manifest, chapters, scenes, session, media, worldIndex, ...book, ...held };
  if ("challenges" in challengeRead) graph.challenges = challengeRead.challenges;
  checkManuscriptIntegrity(graph);
  return {
    graph,
    migrationRequired: firstVersionLayoutFile,
    recordNotices: notices,
    firstVersionLayoutFile,
    ...("challengeLoadWarning" in challengeRead ? { challengeLoadWarning: challengeRead.challengeLoadWarning } : {}),
  };
}

/**
 * Opens the project at `root`. Rejects with the text the user should see: a journal
 * replay failure (unless the replay command does not exist), the read failure or
 * parser message of `project.json`, a chapter or a scene, zod's issue list of an
 * invalid current record, or an integrity text. Versions 1 to 4, and a current
 * project whose layout file is of version 1, resolve with `migrationRequired`;
 * nothing is written except copies of damaged files set aside.
 */
export async function loadProject(root: string, commands: ProjectCommands = nativeProjectCommands): Promise<ProjectLoadResult> {
  const journals = await replayJournals(commands, root);
  const result = await loadRecords(commands, root);
  return journals.length === 0 ? result : { ...result, recordNotices: [...journals, ...result.recordNotices] };
}

async function loadRecords(commands: ProjectCommands, root: string): Promise<ProjectLoadResult> {
  const [manifestText] = await readEach(commands, root, [kManifestPath], (text) => text);
  const manifestJson = parseProjectJson(manifestText!);
  const schemaVersion = isObject(manifestJson) ? manifestJson.schemaVersion : undefined;
  if (schemaVersion === 1) return loadFirstLayout(commands, root, manifestJson, manifestText!);
  if ((schemaVersion === 2 || schemaVersion === 3 || schemaVersion === 4) && isObject(manifestJson)) {
    return loadOlderVersion(commands, root, schemaVersion, manifestJson, manifestText!);
  }
  return loadCurrent(commands, root, manifestJson);
}
