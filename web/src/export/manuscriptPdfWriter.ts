// The clean manuscript PDF: plain pages in one of the three standard PDF font
// families, with running headers and page numbers, written with pdf-lib.
import { PDFDocument, rgb, StandardFonts, type PDFFont, type PDFImage, type PDFPage } from "pdf-lib";
import type { MediaAsset } from "../media";
import type { ProjectGraph } from "../project";
import type { ExportBlock, ExportDocument, ExportedScene, TextRun } from "./exportRecords";
import type { ExportSettings } from "./exportSettings";
import { readProjectBinary, type ReadProjectBinary } from "./projectBinary";
import { mediaAssets } from "./projectSources";

const kPageSizes = { letter: [612, 792], a4: [595.28, 841.89] } as const;
const kFamilies = {
  "Times-Roman": [StandardFonts.TimesRoman, StandardFonts.TimesRomanBold, StandardFonts.TimesRomanItalic, StandardFonts.TimesRomanBoldItalic],
  Helvetica: [StandardFonts.Helvetica, StandardFonts.HelveticaBold, StandardFonts.HelveticaOblique, StandardFonts.HelveticaBoldOblique],
  Courier: [StandardFonts.Courier, StandardFonts.CourierBold, StandardFonts.CourierOblique, StandardFonts.CourierBoldOblique],
} as const;
const kInk = rgb(0.08, 0.08, 0.08);
const kHeaderInk = rgb(0.35, 0.35, 0.35);
const kPapers = { white: rgb(1, 1, 1), ivory: rgb(0.99, 0.98, 0.93) } as const;

type Fonts = { regular: PDFFont; bold: PDFFont; italic: PDFFont; boldItalic: PDFFont };
type PageState = { page: PDFPage; chapter?: string; chapterBegunHere: boolean };

/** The width of `text`, or an error that names the first character the font cannot encode. */
function widthOf(font: PDFFont, text: string, size: number): number {
  try {
    return font.widthOfTextAtSize(text, size);
  } catch (failure) {
    for (const character of text) {
      try {
        font.encodeText(character);
      } catch {
        const code = character.codePointAt(0)!.toString(16).toUpperCase().padStart(4, "0");
        throw new Error(`The clean PDF's standard fonts cannot show the character "${character}" (U+${code})`);
      }
    }
    throw failure;
  }
}

// Whitespace other than a line feed is drawn as one space each; a line feed breaks the line.
const kPieces = /\n|[^\S\n]+|[^\s]+/g;

class ManuscriptLayout {
  readonly pages: PageState[] = [];
  pen = 0;
  private chapter?: string;

  constructor(
    private readonly pdf: PDFDocument,
    readonly fonts: Fonts,
    private readonly settings: ExportSettings["manuscriptPdf"],
    readonly width: number,
    readonly height: number,
  ) {}

  get margin() {
    return this.settings.margin;
  }
  get textWidth() {
    return this.width - 2 * this.margin;
  }
  private get current(): PDFPage {
    return this.pages[this.pages.length - 1]!.page;
  }

  newPage() {
    const page = this.pdf.addPage([this.width, this.height]);
    page.drawRectangle({ x: 0, y: 0, width: this.width, height: this.height, color: kPapers[this.settings.paper] });
    this.pages.push({ page, chapter: this.chapter, chapterBegunHere: false });
    this.pen = this.height - this.margin;
    if (this.settings.pageNumbers) {
      page.drawText(String(this.pages.length), { x: this.width / 2, y: this.margin / 2, size: 9, font: this.fonts.regular, color: kInk });
    }
  }

  /** Starts a new page when there is none or `height` more would pass the bottom margin. */
  room(height: number) {
    if (this.pages.length === 0 || this.pen - height < this.margin) this.newPage();
  }

  atTopOfPage() {
    return this.pages.length > 0 && this.pen >= this.height - this.margin - 5;
  }

  /**
   * The chapter whose title comes next. The page on which its title is drawn is
   * headed with it, even when that page began under the chapter before.
   */
  beginChapter(title: string) {
    this.chapter = title;
    this.chapterPending = true;
  }
  private chapterPending = false;

  private draw(text: string, x: number, font: PDFFont, size: number) {
    if (text === "") return;
    const state = this.pages[this.pages.length - 1]!;
    if (this.chapterPending) {
      this.chapterPending = false;
      if (!state.chapterBegunHere) state.chapter = this.chapter;
      state.chapterBegunHere = true;
    }
    state.page.drawText(text, { x, y: this.pen, size, font, color: kInk });
  }

  /** Text wrapped at whitespace; a line feed starts a new line; room is made line by line. */
  simple(text: string, font: PDFFont, size: number, lineHeight: number, indent = 0) {
    const lines: string[] = [];
    const limit = this.textWidth - indent;
    for (const hardLine of text.split("\n")) {
      let line = "";
      for (const word of hardLine.split(/\s+/).filter((piece) => piece !== "")) {
        const candidate = line === "" ? word : `${line} ${word}`;
        if (line !== "" && widthOf(font, candidate, size) > limit) {
          lines.push(line);
          line = word;
        } else {
          widthOf(font, word, size);
          line = candidate;
        }
      }
      lines.push(line);
    }
    // Room for the whole text when it fits on one page; a longer one continues on the next.
    this.room(Math.min(lines.length * lineHeight + 8, this.height - 2 * this.margin));
    for (const line of lines) {
      this.room(lineHeight);
      this.draw(line, this.margin + indent, font, size);
      this.pen -= lineHeight;
    }
    this.pen -= 4;
  }

  /** Styled runs flowed word by word from a first-line indent; a line feed starts a new line. */
  flow(runs: readonly TextRun[], forced: PDFFont | undefined, size: number, lineHeight: number, left = 0, first = 0) {
    this.room(lineHeight + 8);
    const start = this.margin + left;
    const right = this.width - this.margin;
    let x = start + first;
    let lineStart = true;
    let firstLine = true;
    const breakLine = () => {
      this.pen -= lineHeight;
      this.room(lineHeight);
      x = start;
      lineStart = true;
      firstLine = false;
    };
    for (const run of runs) {
      const font = forced ?? this.fontFor(run.styles);
      for (const [piece] of run.text.matchAll(kPieces)) {
        if (piece === "\n") {
          breakLine();
          continue;
        }
        const blank = piece.trim() === "";
        if (blank && lineStart && firstLine) continue;
        const text = blank ? " ".repeat(piece.length) : piece;
        const advance = widthOf(font, text, size);
        if (!blank && !lineStart && x + advance > right) breakLine();
        this.draw(text, x, font, size);
        x += advance;
        lineStart = false;
      }
    }
    this.pen -= lineHeight + 4;
  }

  fontFor(styles: readonly string[]): PDFFont {
    const bold = styles.includes("bold");
    const italic = styles.includes("italic");
    if (bold && italic) return this.fonts.boldItalic;
    if (bold) return this.fonts.bold;
    return italic ? this.fonts.italic : this.fonts.regular;
  }

  image(image: PDFImage, pixelWidth: number | undefined) {
    const width = Math.min(this.textWidth, pixelWidth ?? image.width);
    const height = (image.height * width) / image.width;
    this.room(height + 24);
    this.current.drawImage(image, { x: (this.width - width) / 2, y: this.pen - height, width, height });
    this.pen -= height + 8;
  }

  sceneBreak() {
    this.room(30);
    this.current.drawText("*  *  *", { x: this.width / 2 - 15, y: this.pen - 8, size: 10, font: this.fonts.regular, color: kInk });
    this.pen -= 30;
  }

  /** Draws every page's running header: the title, and the chapter once one has begun. */
  finishHeaders(title: string) {
    for (const { page, chapter } of this.pages) {
      const text = chapter === undefined ? title : `${title} - ${chapter}`;
      widthOf(this.fonts.regular, text, 8);
      page.drawText(text, { x: this.margin, y: this.height - this.margin / 2, size: 8, font: this.fonts.regular, color: kHeaderInk });
    }
  }
}

type Context = { layout: ManuscriptLayout; settings: ExportSettings; assets: ReadonlyMap<string, MediaAsset>; graph: ProjectGraph; pdf: PDFDocument; read: ReadProjectBinary };

async function embedded(context: Context, asset: MediaAsset): Promise<PDFImage | undefined> {
  try {
    const bytes = await context.read(context.graph.root, asset.relativePath);
    return asset.mimeType === "image/png" ? await context.pdf.embedPng(bytes) : await context.pdf.embedJpg(bytes);
  } catch {
    return undefined;
  }
}

async function block(item: ExportBlock, context: Context) {
  const { layout, settings } = context;
  const { bodySize, lineHeight } = settings.manuscriptPdf;
  const { fonts } = layout;
  switch (item.type) {
    case "paragraph":
      return layout.flow(item.runs, undefined, bodySize, lineHeight, 0, 36);
    case "heading":
      return layout.flow(item.runs, fonts.bold, Math.min(20, bodySize + 4), lineHeight + 4);
    case "blockquote":
      return layout.flow(item.runs, fonts.italic, bodySize, lineHeight, 28);
    case "scene-break":
      return layout.sceneBreak();
    case "page-break":
      return layout.newPage();
    case "list":
      item.items.forEach((entry, index) =>
        layout.simple(`${item.ordered ? `${index + 1}.` : "•"} ${entry.text}`, fonts.regular, bodySize, lineHeight, 18),
      );
      return;
    case "lore":
      layout.simple(item.title, fonts.bold, bodySize + 2, lineHeight);
      if (item.summary) layout.simple(item.summary, fonts.regular, bodySize, lineHeight);
      return;
    case "image": {
      if (!settings.content.includeImages) return;
      const asset = context.assets.get(item.mediaId);
      if (asset === undefined) return layout.simple(`[Missing image: ${item.title || item.mediaId}]`, fonts.italic, bodySize, lineHeight);
      const image = await embedded(context, asset);
      if (image === undefined) {
        return layout.simple(`[Missing image file: ${asset.originalFilename}]`, fonts.italic, bodySize, lineHeight);
      }
      layout.image(image, asset.width);
      if (item.caption) layout.simple(item.caption, fonts.italic, 9, 12);
      return;
    }
  }
}

async function scene(item: ExportedScene, context: Context) {
  if (context.settings.content.includeSceneTitles) context.layout.simple(item.title, context.layout.fonts.bold, 14, 22);
  for (const entry of item.blocks) await block(entry, context);
}

/**
 * The clean manuscript PDF of `document` and its page count. Missing images leave a
 * note in the text; any other failure (a character the standard fonts cannot encode,
 * a failure of the PDF library) rejects with its text.
 */
export async function renderManuscriptPdf(
  document: ExportDocument,
  graph: ProjectGraph,
  settings: ExportSettings,
  read: ReadProjectBinary = readProjectBinary,
): Promise<{ bytes: Uint8Array; pageCount: number }> {
  const options = settings.manuscriptPdf;
  const pdf = await PDFDocument.create();
  const [regular, bold, italic, boldItalic] = await Promise.all(kFamilies[options.bodyFont].map((name) => pdf.embedFont(name)));
  const fonts = { regular: regular!, bold: bold!, italic: italic!, boldItalic: boldItalic! };
  const [width, height] = kPageSizes[options.pageSize];
  const layout = new ManuscriptLayout(pdf, fonts, options, width, height);
  const context: Context = { layout, settings, assets: mediaAssets(graph), graph, pdf, read };
  const { title, subtitle, author } = document.metadata;

  layout.newPage();
  if (settings.content.includeTitlePage) {
    layout.pen = height * 0.65;
    layout.simple(title, fonts.bold, 26, 34);
    if (subtitle !== undefined) layout.simple(subtitle, fonts.italic, 16, 22);
    if (author !== undefined) layout.simple(author, fonts.regular, 13, 18);
    layout.newPage();
  }
  if (settings.content.includeTableOfContents) {
    layout.simple("Contents", fonts.bold, 20, 28);
    document.chapters.forEach((chapter, index) =>
      layout.simple(`${index + 1}. ${chapter.title}`, fonts.regular, options.bodySize, options.lineHeight),
    );
    layout.newPage();
  }
  for (const chapter of document.chapters) {
    layout.beginChapter(chapter.title);
    if (options.chapterPageBreaks && !layout.atTopOfPage()) layout.newPage();
    layout.simple(chapter.title, fonts.bold, 20, 30);
    if (chapter.subtitle) layout.simple(chapter.subtitle, fonts.italic, 13, 20);
    for (const entry of chapter.scenes) await scene(entry, context);
  }
  for (const entry of document.looseScenes) await scene(entry, context);
  if (document.appendix.length > 0) {
    layout.newPage();
    layout.simple("Worldbuilding Appendix", fonts.bold, 20, 30);
    for (const entry of document.appendix) {
      layout.simple(entry.title, fonts.bold, 14, 22);
      if (entry.summary) layout.simple(entry.summary, fonts.regular, options.bodySize, options.lineHeight);
    }
  }
  if (options.runningHeaders) layout.finishHeaders(title);
  return { bytes: await pdf.save(), pageCount: pdf.getPageCount() };
}
