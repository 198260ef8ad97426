// Tiny builders of projects for the export tests: a graph from chapters of scenes
// written as short node lists, with optional media, layouts and world records.
import type { RichTextNode } from "../../document";
import { newChapter, newProjectGraph, newScene, type ProjectGraph } from "../../project";

const kAt = "2026-01-02T03:04:05.000Z";

export const text = (value: string, ...marks: string[]): RichTextNode =>
  marks.length === 0 ? { type: "text", text: value } : { type: "text", text: value, marks: marks.map((type) => ({ type })) };
export const paragraph = (...content: (RichTextNode | string)[]): RichTextNode => ({
  type: "paragraph",
  content: content.map((piece) => (typeof piece === "string" ? text(piece) : piece)),
});
export const heading = (level: number | undefined, value: string): RichTextNode =>
  level === undefined ? { type: "heading", content: [text(value)] } : { type: "heading", attrs: { level }, content: [text(value)] };
export const list = (ordered: boolean, ...items: string[]): RichTextNode => ({
  type: ordered ? "orderedList" : "bulletList",
  content: items.map((item) => ({ type: "listItem", content: [paragraph(item)] })),
});
export const hardBreak: RichTextNode = { type: "hardBreak" };
export const sceneBreak: RichTextNode = { type: "horizontalRule", attrs: { role: "scene-break" } };

export type SceneSpec = { id: string; title?: string; nodes?: RichTextNode[] };
export type ChapterSpec = { id: string; title: string; subtitle?: string; scenes: SceneSpec[] };

export type BookSpec = {
  title?: string;
  author?: string;
  subtitle?: string;
  chapters: ChapterSpec[];
  loose?: SceneSpec[];
  /** Extra ids in the orders that have no record. */
  missingChapterIds?: string[];
  media?: Record<string, unknown>;
  directives?: unknown[];
  summaries?: Record<string, unknown>;
  bookSettings?: unknown;
};

/** A whole image record of the media index. */
export function mediaRecord(id: string, change: Record<string, unknown> = {}): Record<string, unknown> {
  return {
    schemaVersion: 1,
    id,
    kind: "image",
    filename: `${id}.png`,
    originalFilename: `${id}-original.png`,
    relativePath: `media/originals/${id}.png`,
    mimeType: "image/png",
    byteSize: 10,
    width: 1200,
    height: 800,
    aspectRatio: 1.5,
    contentHash: "0123456789abcdef0123",
    tags: [],
    importedAt: kAt,
    updatedAt: kAt,
    ...change,
  };
}

/** A layout directive of record version 2 placing `mediaIds` in `sceneId`. */
export function directive(id: string, sceneId: string, change: Record<string, unknown> = {}): Record<string, unknown> {
  return {
    schemaVersion: 2,
    id,
    scope: "page",
    sceneId,
    anchor: { type: "scene-start" },
    presetId: "full-page-illustration",
    mediaIds: [],
    content: {},
    options: {},
    createdAt: kAt,
    updatedAt: kAt,
    ...change,
  };
}

export function bookGraph(spec: BookSpec): ProjectGraph {
  const graph = newProjectGraph("/projects/book", spec.title ?? "The Book", spec.author ?? "");
  if (spec.subtitle !== undefined) graph.manifest.metadata.subtitle = spec.subtitle;
  graph.chapters = new Map();
  graph.scenes = new Map();
  const addScene = (scene: SceneSpec, chapterId: string | undefined) => {
    const record = newScene(scene.id, chapterId, scene.title ?? `Scene ${scene.id}`, kAt);
    record.content = { type: "doc", content: scene.nodes ?? [paragraph("Words.")] };
    graph.scenes.set(scene.id, record);
  };
  for (const chapter of spec.chapters) {
    const record = newChapter(chapter.id, chapter.title, chapter.scenes.map((scene) => scene.id), kAt);
    if (chapter.subtitle !== undefined) record.subtitle = chapter.subtitle;
    graph.chapters.set(chapter.id, record);
    for (const scene of chapter.scenes) if (scene.title !== "missing") addScene(scene, chapter.id);
  }
  for (const scene of spec.loose ?? []) if (scene.title !== "missing") addScene(scene, undefined);
  graph.manifest.manuscript = {
    chapterOrder: [...spec.chapters.map((chapter) => chapter.id), ...(spec.missingChapterIds ?? [])],
    looseSceneOrder: (spec.loose ?? []).map((scene) => scene.id),
  };
  if (spec.media !== undefined) {
    graph.media = { state: "read", json: { schemaVersion: 1, mediaOrder: Object.keys(spec.media), assets: spec.media } };
  }
  if (spec.directives !== undefined) {
    graph.layouts = { state: "read", json: { schemaVersion: 2, directives: spec.directives, repairRecords: [] } };
  }
  if (spec.summaries !== undefined) {
    graph.worldIndex = {
      state: "read",
      json: { schemaVersion: 1, entityOrder: { character: [], location: [], lore: [], magic: [] }, summaries: spec.summaries },
    };
  }
  if (spec.bookSettings !== undefined) graph.bookSettings = { state: "read", json: spec.bookSettings };
  return graph;
}
