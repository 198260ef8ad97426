// The Markdown writer: one file, or one file per chapter, from the export document.
// Pure: the document, the media index and the settings in, texts out.
import type { MediaAsset } from "../media";
import type { ProjectGraph } from "../project";
import type { ExportBlock, ExportDocument, ExportedChapter, ExportedScene, TextRun } from "./exportRecords";
import type { ExportSettings } from "./exportSettings";
import { mediaAssets } from "./projectSources";

export type MarkdownFile = { filename: string; content: string };

function inline(runs: readonly TextRun[]): string {
  return runs
    .map(({ text, styles }) => {
      const bold = styles.includes("bold");
      const italic = styles.includes("italic");
      if (bold && italic) return `***${text}***`;
      if (bold) return `**${text}**`;
      if (italic) return `*${text}*`;
      return text;
    })
    .join("");
}

/** The last segment of a project-relative path: the stored file name. */
export function lastPathSegment(path: string): string {
  return path.slice(path.lastIndexOf("/") + 1);
}

function block(item: ExportBlock, assets: ReadonlyMap<string, MediaAsset>, settings: ExportSettings): string {
  switch (item.type) {
    case "paragraph":
      return inline(item.runs);
    case "heading":
      return `${"#".repeat(Math.min(6, item.level ?? 2))} ${inline(item.runs)}`;
    case "blockquote":
      return inline(item.runs)
        .split("\n")
        .map((line) => `> ${line}`)
        .join("\n");
    case "scene-break":
      return settings.markdown.sceneBreak;
    case "page-break":
      return '<div style="page-break-after: always"></div>';
    case "list":
      return item.items.map((entry, index) => `${item.ordered ? `${index + 1}.` : "-"} ${inline(entry.runs)}`).join("\n");
    case "lore":
      return `### ${item.title}\n\n${item.summary ?? ""}`;
    case "image": {
      const asset = assets.get(item.mediaId);
      if (asset === undefined || !settings.content.includeImages) {
        return `> [Missing image: ${item.title || item.mediaId || "unknown"}]`;
      }
      const alt = item.altText || item.title || asset.originalFilename;
      const link = `![${alt}](media/${lastPathSegment(asset.relativePath)})`;
      return item.caption && settings.content.includeCaptions ? `${link}\n\n*${item.caption}*` : link;
    }
  }
}

/** The file name of the chapter at `position` (from 1) in chapter-files mode. */
export function chapterFilename(position: number, title: string): string {
  const slug = title.replace(/[^A-Za-z0-9]+/g, "-").replace(/^-+|-+$/g, "");
  return `${String(position).padStart(2, "0")}-${slug === "" ? "chapter" : slug}.md`;
}

/** The in-page link of a chapter heading, as Markdown renderers make heading ids. */
export function headingAnchor(title: string): string {
  return `#${title.toLowerCase().replace(/[^a-z0-9]+/g, "-").replace(/^-+|-+$/g, "")}`;
}

function head(document: ExportDocument, settings: ExportSettings): string {
  const { title, subtitle, author, language } = document.metadata;
  if (settings.markdown.frontMatter) {
    return `---\ntitle: ${JSON.stringify(title)}\nauthor: ${JSON.stringify(author ?? "")}\nlanguage: ${JSON.stringify(language)}\n---\n\n`;
  }
  if (!settings.content.includeTitlePage) return "";
  let text = `# ${title}`;
  if (subtitle !== undefined) text += `\n\n*${subtitle}*`;
  if (author !== undefined) text += `\n\n${author}`;
  return `${text}\n\n`;
}

function contents(document: ExportDocument, settings: ExportSettings): string {
  if (!settings.content.includeTableOfContents) return "";
  const files = settings.markdown.mode === "chapter-files";
  const lines = document.chapters.map(
    (chapter, index) => `- [${chapter.title}](${files ? chapterFilename(index + 1, chapter.title) : headingAnchor(chapter.title)})\n`,
  );
  return `## Contents\n\n${lines.join("")}\n`;
}

type Write = (item: ExportBlock) => string;

function scene(item: ExportedScene, settings: ExportSettings, write: Write): string {
  const title = settings.content.includeSceneTitles ? `${"#".repeat(settings.markdown.sceneHeadingLevel)} ${item.title}\n\n` : "";
  return title + item.blocks.map(write).join("\n\n");
}

function chapter(item: ExportedChapter, settings: ExportSettings, write: Write): string {
  let text = `${"#".repeat(settings.markdown.chapterHeadingLevel)} ${item.title}`;
  if (item.subtitle !== undefined && item.subtitle !== "") text += `\n\n*${item.subtitle}*`;
  return `${text}\n\n${item.scenes.map((entry) => scene(entry, settings, write)).join("\n\n")}`;
}

const endingInOneLineFeed = (text: string) => `${text.replace(/\n+$/, "")}\n`;

/**
 * The Markdown of `document`: in single-file mode one file (named "manuscript.md";
 * the pipeline writes it under the name the user chose) with the head, contents,
 * chapters, loose scenes and appendix; in chapter-files mode one file per chapter,
 * the first starting with the head and contents. Every file ends with one line feed.
 */
export function renderManuscriptMarkdown(document: ExportDocument, graph: ProjectGraph, settings: ExportSettings): MarkdownFile[] {
  const assets = mediaAssets(graph);
  const write: Write = (item) => block(item, assets, settings);
  const opening = head(document, settings) + contents(document, settings);
  if (settings.markdown.mode === "chapter-files") {
    return document.chapters.map((item, index) => ({
      filename: chapterFilename(index + 1, item.title),
      content: endingInOneLineFeed((index === 0 ? opening : "") + chapter(item, settings, write)),
    }));
  }
  let text = opening + document.chapters.map((item) => chapter(item, settings, write)).join("\n\n");
  if (document.looseScenes.length > 0) {
    text += `\n\n${document.looseScenes.map((item) => scene(item, settings, write)).join("\n\n")}`;
  }
  if (document.appendix.length > 0) {
    const entries = document.appendix.map((entry) => `## ${entry.title}\n\n*${entry.type}*\n\n${entry.summary ?? ""}`);
    text += `\n\n# Worldbuilding Appendix\n\n${entries.join("\n\n")}`;
  }
  return [{ filename: "manuscript.md", content: endingInOneLineFeed(text) }];
}
