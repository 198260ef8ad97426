// The session record (`.vellumwick/session.json`): the project's view state, its
// soundscape, desk objects and last writing session. Written on every save.
import { z } from "zod";
import { IsoTimestamp, UniqueIdList } from "../records";

export const kSessionPath = ".vellumwick/session.json";
export const kDefaultRoomTemplateId = "fennick-cottage-study";

export const WorkspaceMode = z.enum([
  "draft", "reactive-desk", "book", "world", "archive", "atlas", "timeline", "design", "export", "challenge",
]);
export type WorkspaceMode = z.infer<typeof WorkspaceMode>;

export const SoundscapeId = z.enum([
  "quiet-hearth", "rain-against-glass", "silent-library", "night-forest", "distant-tavern", "ships-cabin",
  "storm-beyond-tower",
]);
export type SoundscapeId = z.infer<typeof SoundscapeId>;

const Zoom = z.number().min(0.25).max(2);

export const BookViewState = z.object({
  mode: z.enum(["fit-spread", "fit-page", "actual-size", "custom"]),
  customZoom: Zoom,
  activePageSide: z.enum(["left", "right"]).optional(),
});
export type BookViewState = z.infer<typeof BookViewState>;

export const ImportedSoundscape = z.object({
  assetPath: z.string().regex(/^assets\/audio\/[^/]+\.(?:[mM][pP]3|[wW][aA][vV]|[oO][gG][gG])$/),
  originalFilename: z.string().min(1),
  displayName: z.string().min(1),
  soundscapeId: SoundscapeId.optional(),
});
export type ImportedSoundscape = z.infer<typeof ImportedSoundscape>;

const Count = z.number().int().min(0);

export const WritingSessionSummary = z.object({
  startedAt: IsoTimestamp,
  endedAt: IsoTimestamp,
  durationMs: z.number().min(0),
  wordsAdded: Count,
  wordsRemoved: Count,
  netWordChange: z.number().int(),
  editedSceneIds: UniqueIdList,
  notesCreated: Count,
  threadsCreated: Count.default(0),
  threadsResolved: Count.default(0),
  totalWords: Count,
  lastSceneId: z.string().optional(),
});
export type WritingSessionSummary = z.infer<typeof WritingSessionSummary>;

export const SessionNote = z.object({
  id: z.string().min(1),
  text: z.string(),
  sceneId: z.string().optional(),
  pinned: z.boolean(),
  completed: z.boolean(),
  createdAt: IsoTimestamp,
  updatedAt: IsoTimestamp,
});
export type SessionNote = z.infer<typeof SessionNote>;

export const DeskObjectsState = z.object({
  pinnedKeys: UniqueIdList,
  dismissedKeys: UniqueIdList,
  sessionNotes: z.array(SessionNote),
  primaryPlaceByScene: z.record(z.string(), z.string()),
  focusCharacterByScene: z.record(z.string(), z.string()),
});
export type DeskObjectsState = z.infer<typeof DeskObjectsState>;

/** The empty desk: nothing pinned, dismissed, noted or chosen. */
export function defaultDeskObjects(): DeskObjectsState {
  return { pinnedKeys: [], dismissedKeys: [], sessionNotes: [], primaryPlaceByScene: {}, focusCharacterByScene: {} };
}

export const Session = z.object({
  schemaVersion: z.literal(5),
  activeSceneId: z.string().optional(),
  workspaceMode: WorkspaceMode,
  expandedChapterIds: UniqueIdList,
  navigatorWidth: z.number().min(180).max(500),
  folioWidth: z.number().min(200).max(500),
  navigatorCollapsed: z.boolean(),
  folioCollapsed: z.boolean(),
  bookZoom: Zoom.default(1),
  bookView: BookViewState.default((): BookViewState => ({ mode: "fit-spread", customZoom: 1 })),
  lastViewedSpread: Count,
  completedSessionCount: Count.default(0),
  bookmarkedSceneIds: UniqueIdList.default(() => []),
  ignoredUnindexedMediaPaths: UniqueIdList.default(() => []),
  selectedEntityId: z.string().optional(),
  primaryStudyMapId: z.string().nullable().default(null),
  studyPortraitCharacterId: z.string().nullable().default(null),
  studyPlaceId: z.string().nullable().default(null),
  lastViewedPlaceId: z.string().nullable().default(null),
  activeRoomTemplateId: z.string().min(1).default(kDefaultRoomTemplateId),
  activeWorldType: z.enum(["all", "character", "location", "lore", "magic"]).default("all"),
  worldViewMode: z.enum(["list", "cards"]).default("list"),
  designSection: z.enum(["settings", "chapters", "layouts", "marginalia", "diagnostics"]).default("settings"),
  ambientSoundscapeId: SoundscapeId.optional(),
  importedSoundscape: ImportedSoundscape.optional(),
  lastWritingSession: WritingSessionSummary.optional(),
  deskObjects: DeskObjectsState.default(defaultDeskObjects),
});
export type Session = z.infer<typeof Session>;

/** A fresh session with every default value, opened on `activeSceneId` when given. */
export function defaultSession(activeSceneId?: string): Session {
  return {
    schemaVersion: 5,
    ...(activeSceneId === undefined ? {} : { activeSceneId }),
    workspaceMode: "draft",
    expandedChapterIds: [],
    navigatorWidth: 250,
    folioWidth: 280,
    navigatorCollapsed: false,
    folioCollapsed: false,
    bookZoom: 1,
    bookView: { mode: "fit-spread", customZoom: 1 },
    lastViewedSpread: 0,
    completedSessionCount: 0,
    bookmarkedSceneIds: [],
    ignoredUnindexedMediaPaths: [],
    primaryStudyMapId: null,
    studyPortraitCharacterId: null,
    studyPlaceId: null,
    lastViewedPlaceId: null,
    activeRoomTemplateId: kDefaultRoomTemplateId,
    activeWorldType: "all",
    worldViewMode: "list",
    designSection: "settings",
    deskObjects: defaultDeskObjects(),
  };
}
