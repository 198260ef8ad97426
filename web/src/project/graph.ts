// One open project in memory, and what is read off its manuscript order.
import {
  defaultBookSettings,
  defaultMarginalia,
  emptyLayoutOverrides,
  type BookSettings,
  type LayoutOverrides,
  type Marginalia,
} from "../book";
import type { ChallengeCollection } from "../challenges";
import type { WorldIndex } from "../world";
import type { MediaIndex } from "../media";
import type { Chapter } from "./chapter";
import type { ProjectManifest } from "./manifest";
import type { Scene } from "./scene";
import type { Session } from "./session";

/**
 * A record whose schema this build does not have yet: the JSON exactly as read, or
 * nothing when the file was absent or set aside. Such records are never rewritten
 * (the one exception: a first-version layout file, which the migration upgrades after
 * backing it up), so that an early build cannot destroy data a later one understands.
 */
export type HeldRecord = { readonly state: "absent" } | { readonly state: "read"; readonly json: unknown };

export const kAbsentRecord: HeldRecord = Object.freeze({ state: "absent" });

/** The optional project records held as read, with their files. */
export const kHeldRecordFiles = {
  archive: "archive/archive-index.json",
  atlas: "atlas/atlas-index.json",
  timeline: "timeline/timeline-index.json",
} as const;
export type HeldRecordKey = keyof typeof kHeldRecordFiles;

/** The book's records: its settings, the layout directives and the marginalia. */
export type BookRecords = { bookSettings: BookSettings; layouts: LayoutOverrides; marginalia: Marginalia };

/** The book records of a new project. */
export function defaultBookRecords(): BookRecords {
  return { bookSettings: defaultBookSettings(), layouts: emptyLayoutOverrides(), marginalia: defaultMarginalia() };
}

export type ProjectGraph = {
  /** The project folder as chosen. */
  root: string;
  manifest: ProjectManifest;
  /** Chapters under their own ids (a Map: ids come from files and may be any text). */
  chapters: Map<string, Chapter>;
  /** Scenes under their own ids; only the orders put chapters and scenes in the book. */
  scenes: Map<string, Scene>;
  session: Session;
  /** The world records' index; the records themselves are the world-record store's. */
  worldIndex: WorldIndex;
  media: MediaIndex;
  /** Present only when the project has a challenge collection. */
  challenges?: ChallengeCollection;
} & BookRecords &
  Record<HeldRecordKey, HeldRecord>;

/** A graph's held records, all absent (a new project has none of them on disk). */
export function absentHeldRecords(): Record<HeldRecordKey, HeldRecord> {
  const held = {} as Record<HeldRecordKey, HeldRecord>;
  for (const key of Object.keys(kHeldRecordFiles) as HeldRecordKey[]) held[key] = kAbsentRecord;
  return held;
}

/**
 * The manuscript order of scene ids: each chapter's `sceneOrder` in `chapterOrder`
 * order, then the loose scenes. A chapter id without a record contributes nothing.
 */
export function manuscriptSceneOrder(graph: Pick<ProjectGraph, "manifest" | "chapters">): string[] {
  const order: string[] = [];
  for (const chapterId of graph.manifest.manuscript.chapterOrder) {
    const chapter = graph.chapters.get(chapterId);
    if (chapter !== undefined) order.push(...chapter.sceneOrder);
  }
  order.push(...graph.manifest.manuscript.looseSceneOrder);
  return order;
}

export type WordTotals = { chapterWords: Map<string, number>; projectWords: number };

/**
 * Word totals from the stored statistics: per chapter over its `sceneOrder`, and for
 * the project over the manuscript order. A scene id without a record counts 0.
 */
export function wordTotals(graph: Pick<ProjectGraph, "manifest" | "chapters" | "scenes">): WordTotals {
  const wordsOf = (sceneId: string) => graph.scenes.get(sceneId)?.statistics.wordCount ?? 0;
  const chapterWords = new Map<string, number>();
  for (const [chapterId, chapter] of graph.chapters) {
    chapterWords.set(chapterId, chapter.sceneOrder.reduce((sum, id) => sum + wordsOf(id), 0));
  }
  const projectWords = manuscriptSceneOrder(graph).reduce((sum, id) => sum + wordsOf(id), 0);
  return { chapterWords, projectWords };
}
