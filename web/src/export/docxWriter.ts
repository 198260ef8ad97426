// The Word manuscript writer: the export document as one DOCX section with the
// manuscript's paragraph styles, numbering, header and footer.
import {
  AlignmentType,
  Document,
  Footer,
  Header,
  HeadingLevel,
  ImageRun,
  LevelFormat,
  Packer,
  PageBreak,
  PageNumber,
  Paragraph,
  TextRun as DocxTextRun,
  type IParagraphStyleOptions,
} from "docx";
import type { MediaAsset } from "../media";
import type { ProjectGraph } from "../project";
import type { ExportBlock, ExportDocument, ExportedScene, TextRun } from "./exportRecords";
import type { ExportSettings } from "./exportSettings";
import { readProjectBinary, type ReadProjectBinary } from "./projectBinary";
import { mediaAssets } from "./projectSources";

export const kNumberingReference = "ebbet-numbering";

const kPageSizes = { letter: { width: 12240, height: 15840 }, a4: { width: 11906, height: 16838 } } as const;

/** The eleven paragraph styles of the manuscript; sizes in half-points, spacing in twentieths of a point. */
export function docxParagraphStyles(settings: ExportSettings): IParagraphStyleOptions[] {
  const { bodyFont: font, bodySize, lineSpacing, preset } = settings.docx;
  const size = bodySize * 2;
  const line = Math.round(lineSpacing * 240);
  const standard = preset === "standard-manuscript";
  const style = (id: string, name: string, basedOn: string, next: string, rest: Omit<IParagraphStyleOptions, "id">) => ({
    id,
    name,
    basedOn,
    next,
    quickFormat: true,
    ...rest,
  });
  return [
    style("BookTitle", "Title", "Normal", "Normal", { run: { font, size: 52, bold: true }, paragraph: { spacing: { after: 120 } } }),
    style("BookSubtitle", "Subtitle", "Normal", "Normal", { run: { font, size: 28, italics: true } }),
    style("BookAuthor", "Author", "Normal", "Normal", { run: { font, size: 24 } }),
    style("ChapterTitle", "Chapter Title", "Normal", "BodyText", {
      run: { font, size: 32, bold: true },
      paragraph: { spacing: { before: 480, after: 360 }, keepNext: true },
    }),
    style("SceneTitle", "Scene Title", "Normal", "BodyText", {
      run: { font, size: 24, bold: true },
      paragraph: { spacing: { before: 280, after: 160 }, keepNext: true },
    }),
    style("BodyText", "Body Text", "Normal", "BodyText", {
      run: { font, size },
      paragraph: { indent: { firstLine: standard ? 720 : 360 }, spacing: { line, after: standard ? 0 : 120 } },
    }),
    style("BlockQuote", "Block Quote", "BodyText", "BodyText", {
      run: { italics: true },
      paragraph: { indent: { left: 720, right: 720 }, spacing: { line } },
    }),
    style("Caption", "Caption", "Normal", "BodyText", { run: { font, size: Math.max(18, size - 4), italics: true } }),
    style("SceneBreak", "Scene Break", "Normal", "BodyText", { paragraph: { spacing: { before: 180, after: 180 } } }),
    style("LoreHeading", "Lore Heading", "Normal", "LoreBody", { run: { font, size: 26, bold: true } }),
    style("LoreBody", "Lore Body", "BodyText", "BodyText", { run: { font, size } }),
  ];
}

const runsOf = (runs: readonly TextRun[]) =>
  runs.map(
    ({ text, styles }) =>
      new DocxTextRun({ text, bold: styles.includes("bold") || undefined, italics: styles.includes("italic") || undefined }),
  );

const pageBreak = () => new Paragraph({ children: [new PageBreak()] });

type BlockContext = {
  graph: ProjectGraph;
  settings: ExportSettings;
  assets: ReadonlyMap<string, MediaAsset>;
  read: ReadProjectBinary;
  /** Each ordered list is a numbering instance of its own, so every list counts from 1. */
  nextListInstance: () => number;
};

const kImageTypes: Partial<Record<MediaAsset["mimeType"], "png" | "jpg">> = { "image/png": "png", "image/jpeg": "jpg" };

async function imageParagraphs(item: Extract<ExportBlock, { type: "image" }>, context: BlockContext): Promise<Paragraph[]> {
  if (item.mediaId === "" || !context.settings.content.includeImages) return [];
  const asset = context.assets.get(item.mediaId);
  if (asset === undefined) {
    return [new Paragraph({ style: "Caption", text: `[Missing image: ${item.title || item.mediaId}]` })];
  }
  const type = kImageTypes[asset.mimeType];
  if (type === undefined) return [];
  let data: Uint8Array;
  try {
    data = await context.read(context.graph.root, asset.relativePath);
  } catch {
    return [new Paragraph({ style: "Caption", text: `[Missing image file: ${asset.originalFilename}]` })];
  }
  const width = Math.min(520, asset.width ?? 520);
  const height = Math.round(width / (asset.aspectRatio ?? 1.5));
  const image = new ImageRun({
    type,
    data,
    transformation: { width, height },
    altText: {
      title: asset.title || asset.originalFilename,
      description: asset.altText || asset.originalFilename,
      name: asset.originalFilename,
    },
  });
  const paragraphs = [new Paragraph({ alignment: AlignmentType.CENTER, children: [image] })];
  if (item.caption && context.settings.content.includeCaptions) {
    paragraphs.push(new Paragraph({ style: "Caption", alignment: AlignmentType.CENTER, text: item.caption }));
  }
  return paragraphs;
}

function blockParagraphs(item: ExportBlock, context: BlockContext): Paragraph[] | Promise<Paragraph[]> {
  switch (item.type) {
    case "paragraph":
      return [new Paragraph({ style: "BodyText", children: runsOf(item.runs) })];
    case "heading":
      return [
        new Paragraph({ heading: item.level === 1 ? HeadingLevel.HEADING_1 : HeadingLevel.HEADING_2, children: runsOf(item.runs) }),
      ];
    case "blockquote":
      return [new Paragraph({ style: "BlockQuote", children: runsOf(item.runs) })];
    case "scene-break":
      return [new Paragraph({ style: "SceneBreak", alignment: AlignmentType.CENTER, text: "* * *" })];
    case "page-break":
      return [pageBreak()];
    case "list": {
      const instance = item.ordered ? context.nextListInstance() : 0;
      return item.items.map(
        (entry) =>
          new Paragraph({
            style: "BodyText",
            children: runsOf(entry.runs),
            ...(item.ordered ? { numbering: { reference: kNumberingReference, level: 0, instance } } : { bullet: { level: 0 } }),
          }),
      );
    }
    case "lore":
      return [
        new Paragraph({ style: "LoreHeading", text: item.title }),
        new Paragraph({ style: "LoreBody", text: item.summary ?? "" }),
      ];
    case "image":
      return imageParagraphs(item, context);
  }
}

function contextOf(graph: ProjectGraph, settings: ExportSettings, read: ReadProjectBinary): BlockContext {
  let instance = 0;
  return { graph, settings, assets: mediaAssets(graph), read, nextListInstance: () => ++instance };
}

/**
 * The Word paragraphs of one block: body text, headings, quotations, the centred scene
 * break, page breaks, list items (bullets, or the numbering), lore, and images read
 * whole from the project (PNG and JPEG; WebP is left out; a missing image or file
 * becomes a note in the Caption style).
 */
export async function docxBlock(
  item: ExportBlock,
  graph: ProjectGraph,
  settings: ExportSettings,
  read: ReadProjectBinary = readProjectBinary,
): Promise<Paragraph[]> {
  return blockParagraphs(item, contextOf(graph, settings, read));
}

/** Lets the page paint between chapters of a long manuscript. */
const nextTurn = () => new Promise<void>((resolve) => setTimeout(resolve, 0));

/**
 * The DOCX bytes of `document`. A later chapter starts on one new page through its
 * title's start-on-new-page property alone: a page-break paragraph before it as well
 * would leave an empty page. `onChapter` hears (chapters done, chapters) after each
 * chapter, and the page gets a turn then. Rejects with the library's failure text.
 */
export async function renderDocx(
  document: ExportDocument,
  graph: ProjectGraph,
  settings: ExportSettings,
  read: ReadProjectBinary = readProjectBinary,
  onChapter?: (done: number, total: number) => void,
): Promise<Uint8Array> {
  const context = contextOf(graph, settings, read);
  const { content, docx } = settings;
  const { title, subtitle, author } = document.metadata;
  const body: Paragraph[] = [];
  const scenes = async (scene: ExportedScene) => {
    if (content.includeSceneTitles) body.push(new Paragraph({ style: "SceneTitle", text: scene.title }));
    for (const item of scene.blocks) {
      const made = blockParagraphs(item, context);
      body.push(...(Array.isArray(made) ? made : await made));
    }
  };

  if (content.includeTitlePage) {
    body.push(new Paragraph({ style: "BookTitle", alignment: AlignmentType.CENTER, spacing: { before: 2600, after: 180 }, text: title }));
    if (subtitle !== undefined) body.push(new Paragraph({ style: "BookSubtitle", alignment: AlignmentType.CENTER, text: subtitle }));
    if (author !== undefined) {
      body.push(new Paragraph({ style: "BookAuthor", alignment: AlignmentType.CENTER, spacing: { before: 500 }, text: author }));
    }
    body.push(pageBreak());
  }
  if (content.includeTableOfContents) {
    body.push(new Paragraph({ heading: HeadingLevel.HEADING_1, text: "Contents" }));
    document.chapters.forEach((chapter, index) => body.push(new Paragraph({ text: `${index + 1}. ${chapter.title}` })));
    body.push(pageBreak());
  }
  for (const [index, chapter] of document.chapters.entries()) {
    body.push(new Paragraph({ style: "ChapterTitle", pageBreakBefore: index > 0 || undefined, text: chapter.title }));
    if (chapter.subtitle !== undefined && chapter.subtitle !== "") {
      body.push(new Paragraph({ style: "BookSubtitle", text: chapter.subtitle }));
    }
    for (const scene of chapter.scenes) await scenes(scene);
    if (onChapter !== undefined) {
      onChapter(index + 1, document.chapters.length);
      await nextTurn();
    }
  }
  for (const scene of document.looseScenes) await scenes(scene);
  if (document.appendix.length > 0) {
    body.push(pageBreak(), new Paragraph({ style: "ChapterTitle", text: "Worldbuilding Appendix" }));
    for (const entry of document.appendix) {
      body.push(new Paragraph({ style: "LoreHeading", text: entry.title }), new Paragraph({ style: "LoreBody", text: entry.summary ?? "" }));
    }
  }

  const margin = Math.round(docx.marginsInches * 1440);
  const file = new Document({
    styles: {
      default: {
        document: {
          run: { font: docx.bodyFont, size: docx.bodySize * 2 },
          paragraph: { spacing: { line: Math.round(docx.lineSpacing * 240), after: 0 } },
        },
      },
      paragraphStyles: docxParagraphStyles(settings),
    },
    numbering: {
      config: [
        {
          reference: kNumberingReference,
          levels: [
            {
              level: 0,
              format: LevelFormat.DECIMAL,
              text: "%1.",
              alignment: AlignmentType.LEFT,
              style: { paragraph: { indent: { left: 720, hanging: 360 } } },
            },
          ],
        },
      ],
    },
    sections: [
      {
        properties: {
          page: {
            size: kPageSizes[docx.pageSize],
            margin: { top: margin, right: margin, bottom: margin, left: margin, header: 708, footer: 708 },
          },
        },
        headers: docx.runningHeader
          ? { default: new Header({ children: [new Paragraph({ text: `${author ?? ""} / ${title}` })] }) }
          : undefined,
        footers: docx.pageNumbers
          ? {
              default: new Footer({
                children: [new Paragraph({ alignment: AlignmentType.CENTER, children: [new DocxTextRun({ children: [PageNumber.CURRENT] })] })],
              }),
            }
          : undefined,
        children: body,
      },
    ],
  });
  return new Uint8Array(await Packer.toArrayBuffer(file));
}
