// The manuscript as the book lays it out: a flat list of blocks (headings, paragraphs,
// block quotes, scene breaks) in reading order, made from chapters, scenes and the
// found documents placed in the Open Book. Pure: plain data in, plain data out.

/** A run of text with its styles, in the order of the node's marks. */
export type TextRun = { text: string; styles: Array<"bold" | "italic">; fontFamily?: string };

export type ManuscriptBlockType = "paragraph" | "heading" | "blockquote" | "sceneBreak";

export type ManuscriptBlock = {
  id: string;
  /** Position of the scene document's top-level node; -1 for blocks made here. */
  sourceIndex: number;
  type: ManuscriptBlockType;
  /** Headings only: the node's level (2 when it has none); 1 for headings made here. */
  level?: number;
  text: string;
  runs: TextRun[];
  /** The chapter ("loose" for loose scenes) and scene the block belongs to. */
  chapterId?: string;
  sceneId?: string;
  boundary?: "chapter-start" | "scene-start" | "chapter-end";
};

/** A document node as stored: only the keys the book reads. */
export type BlockSourceNode = {
  type: string;
  attrs?: Record<string, unknown>;
  text?: string;
  marks?: ReadonlyArray<{ type: string; attrs?: Record<string, unknown> }>;
  content?: readonly BlockSourceNode[];
};

/** The text runs of `node`, depth first: a hard break is a run of one line feed. */
export function collectTextRuns(node: BlockSourceNode): TextRun[] {
  const runs: TextRun[] = [];
  // An explicit stack: stored documents may nest deeply.
  const stack: BlockSourceNode[] = [node];
  while (stack.length > 0) {
    const current = stack.pop()!;
    if (current.type === "hardBreak") {
      runs.push({ text: "\n", styles: [] });
      continue;
    }
    if (typeof current.text === "string") {
      const styles: TextRun["styles"] = [];
      let fontFamily: string | undefined;
      for (const mark of current.marks ?? []) {
        if (mark.type === "bold" || mark.type === "italic") styles.push(mark.type);
        const family = mark.attrs?.family;
        if (mark.type === "fontFamily" && typeof family === "string") fontFamily = family;
      }
      runs.push({ text: current.text, styles, ...(fontFamily === undefined ? {} : { fontFamily }) });
    }
    const children = current.content ?? [];
    for (let index = children.length - 1; index >= 0; index--) stack.push(children[index]!);
  }
  return runs;
}

const joined = (runs: readonly TextRun[]) => runs.map((run) => run.text).join("");

/** A block quote's paragraphs, parted by a line feed so that they do not run together. */
function quoteRuns(node: BlockSourceNode): TextRun[] {
  const runs: TextRun[] = [];
  (node.content ?? []).forEach((child, index) => {
    if (index > 0) runs.push({ text: "\n", styles: [] });
    runs.push(...collectTextRuns(child));
  });
  return runs;
}

/**
 * The blocks of one scene document: a scene-break rule, a heading, a block quote or
 * a paragraph each give a block, id "{sceneId}:block:{i}" with i the node's position
 * among all top-level nodes; other nodes give none. Throws an Error "Invalid TipTap
 * document root" when the root is not a "doc".
 */
export function sceneToBlocks(document: BlockSourceNode, sceneId = "sc_001"): ManuscriptBlock[] {
  if (document.type !== "doc") throw new Error("Invalid TipTap document root");
  const blocks: ManuscriptBlock[] = [];
  (document.content ?? []).forEach((node, index) => {
    const id = `${sceneId}:block:${index}`;
    if (node.type === "horizontalRule") {
      blocks.push({ id, sourceIndex: index, type: "sceneBreak", text: "", runs: [] });
      return;
    }
    if (node.type !== "heading" && node.type !== "blockquote" && node.type !== "paragraph") return;
    const runs = node.type === "blockquote" ? quoteRuns(node) : collectTextRuns(node);
    const level = typeof node.attrs?.level === "number" ? node.attrs.level : 2;
    blocks.push({
      id,
      sourceIndex: index,
      type: node.type,
      ...(node.type === "heading" ? { level } : {}),
      text: joined(runs),
      runs,
    });
  });
  return blocks;
}

/** A found document as the book reads it from the archive. */
export type BookFoundDocument = {
  id: string;
  title: string;
  includeInOpenBook?: boolean;
  linkedSceneId?: string;
  dateText?: string;
  recipient?: string;
  body?: string;
  sender?: string;
  signatureText?: string;
};

/** The parts of the project that the book's blocks are made from. */
export type BookBlockSource = {
  manifest: { manuscript: { chapterOrder: readonly string[]; looseSceneOrder: readonly string[] } };
  chapters: ReadonlyMap<string, { title: string; sceneOrder: readonly string[] }>;
  scenes: ReadonlyMap<string, { title: string; content: BlockSourceNode }>;
  /** The archive's found documents in the archive's order; none until the archive is read. */
  foundDocuments?: readonly BookFoundDocument[];
};

function madeHeading(id: string, text: string, boundary?: ManuscriptBlock["boundary"]): ManuscriptBlock {
  const runs: TextRun[] = text === "" ? [] : [{ text, styles: [] }];
  return { id, sourceIndex: -1, type: "heading", level: 1, text, runs, ...(boundary ? { boundary } : {}) };
}

function foundDocumentBlocks(found: BookFoundDocument): ManuscriptBlock[] {
  const parts = [
    found.dateText,
    found.recipient ? `To: ${found.recipient}` : undefined,
    found.body,
    found.sender ? `From: ${found.sender}` : undefined,
    found.signatureText,
  ].filter((part): part is string => part !== undefined && part !== "");
  return [
    madeHeading(`${found.id}:title`, found.title),
    ...parts.map((text, k): ManuscriptBlock => ({
      id: `${found.id}:body:${k}`,
      sourceIndex: -1,
      type: "paragraph",
      text,
      runs: [{ text, styles: [] }],
    })),
  ];
}

/**
 * The whole book's blocks in reading order: each chapter of the manuscript order with
 * its start heading, its scenes (each a start heading, its blocks and the found
 * documents placed with it) and an empty end heading; then, with `includeLooseScenes`,
 * the loose scenes under the chapter id "loose". Ids without a record are skipped.
 */
export function buildBookBlocks(source: BookBlockSource, includeLooseScenes: boolean): ManuscriptBlock[] {
  const blocks: ManuscriptBlock[] = [];
  const placed = (source.foundDocuments ?? []).filter((found) => found.includeInOpenBook === true);
  const sceneBlocks = (sceneId: string, chapterId: string, withFound: boolean) => {
    const scene = source.scenes.get(sceneId);
    if (scene === undefined) return;
    const own = [madeHeading(`${sceneId}:scene-start`, scene.title, "scene-start"), ...sceneToBlocks(scene.content, sceneId)];
    if (withFound) {
      for (const found of placed) if (found.linkedSceneId === sceneId) own.push(...foundDocumentBlocks(found));
    }
    for (const block of own) blocks.push({ ...block, chapterId, sceneId });
  };
  for (const chapterId of source.manifest.manuscript.chapterOrder) {
    const chapter = source.chapters.get(chapterId);
    if (chapter === undefined) continue;
    blocks.push({ ...madeHeading(`${chapterId}:chapter-start`, chapter.title, "chapter-start"), chapterId });
    for (const sceneId of chapter.sceneOrder) sceneBlocks(sceneId, chapterId, true);
    blocks.push({ ...madeHeading(`${chapterId}:chapter-end`, "", "chapter-end"), chapterId });
  }
  if (includeLooseScenes) {
    for (const sceneId of source.manifest.manuscript.looseSceneOrder) sceneBlocks(sceneId, "loose", false);
  }
  return blocks;
}
