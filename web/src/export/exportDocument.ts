// The export document: the part of the manuscript chosen by the scope, as chapters,
// scenes and blocks, with what was found missing on the way. Pure.
import { countSceneWords, type RichTextNode } from "../document";
import { manuscriptSceneOrder, type ProjectGraph, type Scene } from "../project";
import type { ExportBlock, ExportDocument, ExportedScene, ExportWarning, TextRun } from "./exportRecords";
import type { ExportSettings } from "./exportSettings";
import { layoutDirectives, mediaAssets, worldSummaries } from "./projectSources";

const present = (text: string | undefined) => (text === undefined || text === "" ? undefined : text);

/** The node's text pieces depth first with their bold and italic marks; a hard break is a line feed. */
function textRuns(node: RichTextNode, into: TextRun[] = []): TextRun[] {
  if (node.type === "hardBreak") {
    into.push({ text: "\n", styles: [] });
  } else if (typeof node.text === "string") {
    const marks = new Set((node.marks ?? []).map((mark) => mark.type));
    const styles: TextRun["styles"] = [];
    if (marks.has("bold")) styles.push("bold");
    if (marks.has("italic")) styles.push("italic");
    into.push({ text: node.text, styles });
  }
  for (const child of node.content ?? []) textRuns(child, into);
  return into;
}

const joined = (runs: TextRun[]) => runs.map((run) => run.text).join("");

/**
 * The blocks of a scene's document, one per top-level node that exports (paragraph,
 * heading, quotation, scene break, page break, list), with the id "{sceneId}:block:{i}"
 * from the node's position; other nodes give nothing and leave a gap in the ids.
 */
export function sceneToExportBlocks(scene: Pick<Scene, "id" | "content">): ExportBlock[] {
  const blocks: ExportBlock[] = [];
  (scene.content.content ?? []).forEach((node, index) => {
    const id = `${scene.id}:block:${index}`;
    switch (node.type) {
      case "paragraph":
      case "blockquote": {
        const runs = textRuns(node);
        blocks.push({ type: node.type, id, text: joined(runs), runs });
        break;
      }
      case "heading": {
        const runs = textRuns(node);
        const level = typeof node.attrs?.level === "number" ? node.attrs.level : 2;
        blocks.push({ type: "heading", id, text: joined(runs), runs, level });
        break;
      }
      case "horizontalRule":
        blocks.push({ type: "scene-break", id });
        break;
      case "pageBreak":
        blocks.push({ type: "page-break", id });
        break;
      case "bulletList":
      case "orderedList": {
        const items = (node.content ?? []).map((item) => {
          const runs = textRuns(item);
          return { runs, text: joined(runs) };
        });
        blocks.push({ type: "list", id, ordered: node.type === "orderedList", items });
        break;
      }
    }
  });
  return blocks;
}

type Sources = {
  assets: ReturnType<typeof mediaAssets>;
  directives: ReturnType<typeof layoutDirectives>;
  summaries: ReturnType<typeof worldSummaries>;
};

function sourcesOf(graph: ProjectGraph): Sources {
  return { assets: mediaAssets(graph), directives: layoutDirectives(graph), summaries: worldSummaries(graph) };
}

function customText(value: unknown): string | undefined {
  if (typeof value !== "object" || value === null) return undefined;
  const text = (value as Record<string, unknown>).text;
  return typeof text === "string" ? text : undefined;
}

function exportSceneFrom(scene: Scene, settings: ExportSettings, sources: Sources): ExportedScene {
  const blocks = sceneToExportBlocks(scene);
  if (settings.content.includeImages) {
    for (const directive of sources.directives) {
      if (directive.sceneId !== scene.id) continue;
      const content = directive.content;
      if (directive.presetId === "lore-spread") {
        const recordId = content.loreEntityId ?? content.magicEntityId;
        const record = recordId === undefined ? undefined : sources.summaries.get(recordId);
        const summary = content.displayMode === "custom" ? customText(content.customText) : record?.summary;
        blocks.push({ type: "lore", id: directive.id, title: present(content.title) ?? record?.name ?? "Missing Lore", summary });
        continue;
      }
      for (const mediaId of directive.mediaIds) {
        const asset = sources.assets.get(mediaId);
        const caption = settings.content.includeCaptions ? (present(content.caption) ?? asset?.caption) : undefined;
        blocks.push({
          type: "image",
          id: `${directive.id}:${mediaId}`,
          mediaId,
          title: present(content.title) ?? asset?.title,
          caption,
          altText: asset?.altText,
        });
      }
      const labels = content.mapLabels ?? [];
      if (directive.presetId === "map-spread" && labels.length > 0) {
        const text = `Map labels: ${labels.map((label) => label.text).join(", ")}`;
        blocks.push({ type: "paragraph", id: `${directive.id}:labels`, text, runs: [{ text, styles: [] }] });
      }
    }
  }
  return { id: scene.id, title: scene.title, chapterId: scene.chapterId, blocks };
}

/**
 * One scene as exported: its blocks, then (with images included) the layout
 * directives placed in it, in record order: lore spreads as lore blocks, images as
 * image blocks, a map spread's labels as one paragraph.
 */
export function exportScene(scene: Scene, settings: ExportSettings, graph: ProjectGraph): ExportedScene {
  return exportSceneFrom(scene, settings, sourcesOf(graph));
}

const warning = (code: string, message: string): ExportWarning => ({ severity: "warning", code, message });

/**
 * The export document of `graph` under `settings`: the scope's chapters (or scene),
 * the loose scenes, the images used, the appendix, and a warning for everything the
 * scope names that is missing. The word count is the whole project's, whatever the scope.
 */
export function buildExportDocument(graph: ProjectGraph, settings: ExportSettings): ExportDocument {
  const sources = sourcesOf(graph);
  const { manifest } = graph;
  const { scope, content } = settings;
  const warnings: ExportWarning[] = [];
  const order = manifest.manuscript.chapterOrder;
  const chosen =
    scope.type === "chapter" || scope.type === "selected-chapters" ? (scope.chapterIds ?? []) : order;
  for (const id of chosen) {
    if (!graph.chapters.has(id)) warnings.push(warning("missing-chapter", `Selected chapter ${id} is missing`));
  }
  const chosenSet = new Set(chosen);

  const chapters: ExportDocument["chapters"] = [];
  if (scope.type !== "scene") {
    for (const id of order) {
      const chapter = graph.chapters.get(id);
      if (!chosenSet.has(id) || chapter === undefined) continue;
      const scenes: ExportedScene[] = [];
      for (const sceneId of chapter.sceneOrder) {
        const scene = graph.scenes.get(sceneId);
        if (scene === undefined) {
          warnings.push(warning("missing-scene", `Scene ${sceneId} referenced by ${chapter.title} is missing`));
        } else {
          scenes.push(exportSceneFrom(scene, settings, sources));
        }
      }
      chapters.push({ id, title: chapter.title, subtitle: chapter.subtitle, scenes });
    }
  }

  const looseScenes: ExportedScene[] = [];
  if (scope.type === "scene") {
    const scene = scope.sceneId === undefined ? undefined : graph.scenes.get(scope.sceneId);
    if (scene === undefined) {
      warnings.push({ severity: "error", code: "missing-scene", message: "The selected scene no longer exists" });
    } else {
      looseScenes.push(exportSceneFrom(scene, settings, sources));
    }
  } else if (content.includeLooseScenes && scope.type === "full-manuscript") {
    for (const sceneId of manifest.manuscript.looseSceneOrder) {
      const scene = graph.scenes.get(sceneId);
      if (scene === undefined) warnings.push(warning("missing-loose-scene", `Loose scene ${sceneId} is missing`));
      else looseScenes.push(exportSceneFrom(scene, settings, sources));
    }
  }

  const imageIds: string[] = [];
  const seen = new Set<string>();
  for (const scene of [...chapters.flatMap((chapter) => chapter.scenes), ...looseScenes]) {
    for (const block of scene.blocks) {
      if (block.type !== "image" || seen.has(block.mediaId)) continue;
      seen.add(block.mediaId);
      imageIds.push(block.mediaId);
      if (!sources.assets.has(block.mediaId)) {
        warnings.push(warning("missing-media", `Media ${block.mediaId} is missing from the project index`));
      }
    }
  }

  const appendix = content.includeWorldbuildingAppendix
    ? [...sources.summaries.values()].map((record) => ({ type: record.type, title: record.name, summary: record.summary }))
    : [];

  let wordCount = 0;
  for (const sceneId of manuscriptSceneOrder(graph)) {
    const scene = graph.scenes.get(sceneId);
    if (scene !== undefined) wordCount += countSceneWords(scene.content);
  }

  const metadata: ExportDocument["metadata"] = { title: manifest.metadata.title, language: manifest.metadata.language };
  if (content.includeSubtitle && manifest.metadata.subtitle !== undefined) metadata.subtitle = manifest.metadata.subtitle;
  if (content.includeAuthor && manifest.metadata.author !== undefined) metadata.author = manifest.metadata.author;
  return { metadata, chapters, looseScenes, appendix, warnings, wordCount, imageIds };
}
