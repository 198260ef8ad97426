// Bringing older layouts up to the current records, in memory. Nothing here reads
// or writes files, and nothing here validates: the migration does, before writing.
import { emptyMediaIndex, type MediaIndex } from "../media";
import { kFirstChapterId } from "../records";
import { defaultWorldIndex, type WorldIndex } from "../world";
import { newChapterBookOptions, type Chapter } from "./chapter";
import {
  absentHeldRecords,
  defaultBookRecords,
  type BookRecords,
  type HeldRecord,
  type HeldRecordKey,
  type ProjectGraph,
} from "./graph";
import type { LegacyProjectV1, LegacySceneV1 } from "./legacy";
import { newProjectIdentity, type ProjectManifest } from "./manifest";
import { emptySceneWorldLinks, type Scene } from "./scene";
import { defaultDeskObjects, defaultSession, kDefaultRoomTemplateId, type Session } from "./session";

type Json = Record<string, unknown>;

function isObject(value: unknown): value is Json {
  return typeof value === "object" && value !== null && !Array.isArray(value);
}

/**
 * `value` with `schemaVersion` 5 and `defaults` where absent (JSON has no undefined,
 * so a spread fills exactly the absent keys). Anything not an object stays as read.
 */
function withDefaults<T>(value: unknown, defaults: Json, extra: (record: Json) => Json = () => ({})): T {
  if (!isObject(value)) return value as T;
  const filled: Json = { ...defaults, ...value, schemaVersion: 5 };
  return { ...filled, ...extra(filled) } as T;
}

/** Room ids of early builds that no longer exist. */
const kRetiredRoomTemplateIds = new Set(["", "alternate-placeholder", "classic-study", "new-study"]);

/** The records of a project of schema version 2 to 4, as read. */
export type LooseProjectRecords = {
  root: string;
  manifest: unknown;
  chapters: Map<string, unknown>;
  scenes: Map<string, unknown>;
  session: unknown;
  /** The index as read and checked at opening (the empty one when there was none). */
  media: MediaIndex;
  held: Partial<Record<HeldRecordKey, HeldRecord>>;
  /** The world index as read and validated; absent gives the empty index. */
  worldIndex?: WorldIndex;
  /** The book's records as read and validated; defaults for those absent. */
  book?: Partial<BookRecords>;
};

/**
 * Fills the schema-5 defaults into records of versions 2 to 4: every record gets
 * `schemaVersion` 5; chapters gain the newer book options; scenes their empty links;
 * the session its newer view keys, and a room that exists. Other keys stay as read.
 * The result is typed as a graph but is not validated.
 */
export function upgradeGraphToV5(records: LooseProjectRecords): ProjectGraph {
  const chapters = new Map<string, Chapter>();
  for (const [id, chapter] of records.chapters) {
    chapters.set(
      id,
      withDefaults<Chapter>(chapter, {}, (record) => {
        if (!isObject(record.bookOptions)) return {};
        const { forceNewSpread, displaySubtitle, openingPresetId, dropCapFirstParagraph } = newChapterBookOptions();
        const added = { forceNewSpread, displaySubtitle, openingPresetId, dropCapFirstParagraph };
        return { bookOptions: { ...added, ...record.bookOptions } };
      }),
    );
  }
  const scenes = new Map<string, Scene>();
  for (const [id, scene] of records.scenes) {
    scenes.set(id, withDefaults<Scene>(scene, { media: { mediaIds: [] }, world: emptySceneWorldLinks() }));
  }
  const session = withDefaults<Session>(
    records.session,
    { activeWorldType: "all", worldViewMode: "list", designSection: "settings", deskObjects: defaultDeskObjects() },
    (record) => {
      const room = record.activeRoomTemplateId;
      return room === undefined || (typeof room === "string" && kRetiredRoomTemplateIds.has(room))
        ? { activeRoomTemplateId: kDefaultRoomTemplateId }
        : {};
    },
  );
  return {
    root: records.root,
    manifest: withDefaults<ProjectManifest>(records.manifest, {}),
    chapters,
    scenes,
    session,
    worldIndex: records.worldIndex ?? defaultWorldIndex(),
    media: records.media,
    ...defaultBookRecords(),
    ...records.book,
    ...absentHeldRecords(),
    ...records.held,
  };
}

/**
 * The graph of a first-layout project: one chapter "Chapter One" holding its one
 * scene, which keeps its id, title, timestamps, document and stored word count. The
 * project keeps its id. Not validated (an empty title, allowed then, is not now).
 */
export function graphFromLegacyV1(root: string, project: LegacyProjectV1, scene: LegacySceneV1): ProjectGraph {
  const manifest: ProjectManifest = {
    schemaVersion: 5,
    projectId: project.id,
    metadata: { title: project.title, language: "English", createdAt: project.createdAt, updatedAt: project.updatedAt },
    manuscript: { chapterOrder: [kFirstChapterId], looseSceneOrder: [] },
    identity: newProjectIdentity(project.title),
  };
  const chapter: Chapter = {
    schemaVersion: 5,
    id: kFirstChapterId,
    title: "Chapter One",
    sceneOrder: [scene.id],
    bookOptions: newChapterBookOptions(),
    createdAt: project.createdAt,
    updatedAt: project.updatedAt,
  };
  const content = structuredClone(scene.content);
  const upgraded: Scene = {
    schemaVersion: 5,
    id: scene.id,
    chapterId: kFirstChapterId,
    title: scene.title,
    status: "draft",
    tags: [],
    media: { mediaIds: [] },
    world: emptySceneWorldLinks(),
    content,
    statistics: { wordCount: scene.wordCount, characterCount: JSON.stringify(content).length },
    createdAt: scene.createdAt,
    updatedAt: scene.updatedAt,
  };
  return {
    root,
    manifest,
    chapters: new Map([[chapter.id, chapter]]),
    scenes: new Map([[upgraded.id, upgraded]]),
    session: { ...defaultSession(scene.id), expandedChapterIds: [kFirstChapterId] },
    worldIndex: defaultWorldIndex(),
    media: emptyMediaIndex(),
    ...defaultBookRecords(),
    ...absentHeldRecords(),
  };
}
