// The stored form of every rich-text document (scene content and notes, world
// records): the editor's JSON tree, validated when a record is read.
import { z } from "zod";

/** Deepest nesting a stored document may have; deeper ones fail validation. */
export const kMaxDocumentDepth = 100;

const kTooDeep = `Document is nested more than ${kMaxDocumentDepth} levels deep`;

const attrs = z.record(z.string(), z.unknown()).optional();

export const RichTextMark = z.object({
  type: z.string(),
  attrs,
});
export type RichTextMark = z.infer<typeof RichTextMark>;

interface RichTextNodeShape {
  type: string;
  attrs?: Record<string, unknown>;
  text?: string;
  marks?: RichTextMark[];
  content?: RichTextNodeShape[];
}

const richTextNodeShape: z.ZodType<RichTextNodeShape> = z.object({
  type: z.string().min(1),
  attrs,
  text: z.string().optional(),
  marks: z.array(RichTextMark).optional(),
  get content() {
    return z.array(richTextNodeShape).optional();
  },
});

/**
 * Whether `value` nests objects at most `limit` levels deep (the value itself is
 * level 1; arrays add no level, so a node's children are one level below it). Walks
 * with its own stack so that a hostile document cannot exhaust the call stack.
 */
function withinDepth(value: unknown, limit: number): boolean {
  const stack: Array<[unknown, number]> = [[value, 0]];
  while (stack.length > 0) {
    const [item, level] = stack.pop()!;
    if (item === null || typeof item !== "object") continue;
    const own = Array.isArray(item) ? level : level + 1;
    if (own > limit) return false;
    for (const child of Object.values(item)) stack.push([child, own]);
  }
  return true;
}

/**
 * One rich-text node with its subtree. Unknown keys are dropped; a document deeper
 * than `kMaxDocumentDepth` nodes fails with its own message before the recursive
 * check runs, so validation never overflows the stack.
 */
export const RichTextNode = z
  .unknown()
  .refine((value) => withinDepth(value, kMaxDocumentDepth), { message: kTooDeep, abort: true })
  .pipe(richTextNodeShape);
export type RichTextNode = RichTextNodeShape;

/** A rich-text document whose root is a "doc" (failing with zod's generic message). */
export const RichTextDocument = RichTextNode.refine((node) => node.type === "doc");

/** The document of a new scene: one empty paragraph. */
export function newSceneDocument(): RichTextNode {
  return { type: "doc", content: [{ type: "paragraph" }] };
}
