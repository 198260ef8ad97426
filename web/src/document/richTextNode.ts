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

const kNodeKeys = new Set(["type", "attrs", "text", "marks", "content"]);
const kMarkKeys = new Set(["type", "attrs"]);

/** Whether `value` is an object that is not a list. */
export const isObject = (value: unknown): value is Record<string, unknown> =>
  typeof value === "object" && value !== null && !Array.isArray(value);

/** Whether `value` has only own keys out of `known`, none of them holding undefined. */
export function hasOnlyKeys(value: Record<string, unknown>, known: ReadonlySet<string>): boolean {
  // A key loop rather than Object.keys(): no list is built for each of a manuscript's many nodes.
  for (const key in value) {
    if (!Object.hasOwn(value, key)) continue;
    if (!known.has(key) || value[key] === undefined) return false;
  }
  return true;
}

/** Attributes whose values are all plain JSON scalars: one level, nothing to drop. */
function hasScalarAttrs(holder: Record<string, unknown>): boolean {
  if (holder.attrs === undefined) return true;
  if (!isObject(holder.attrs)) return false;
  for (const key of Object.keys(holder.attrs)) {
    const value = holder.attrs[key];
    if (key === "__proto__" || (value !== null && typeof value === "object") || value === undefined) return false;
  }
  return true;
}

/**
 * Whether `value` is a tree that `RichTextNode` accepts and reads back as it stands:
 * only known keys, each of its kind, attributes of scalars only, within the depth
 * limit. Checked in one walk without building anything, which is what makes opening
 * a long manuscript cheap. False says nothing about validity: the schema decides then.
 */
export function isPlainRichTextNode(value: unknown): value is RichTextNode {
  const stack: Array<[unknown, number]> = [[value, 1]];
  while (stack.length > 0) {
    const [node, level] = stack.pop()!;
    if (!isObject(node) || !hasOnlyKeys(node, kNodeKeys)) return false;
    if (typeof node.type !== "string" || node.type.length === 0) return false;
    if (node.text !== undefined && typeof node.text !== "string") return false;
    if (!hasScalarAttrs(node)) return false;
    // The deepest object below a node is a mark's attributes, two levels down.
    let below = node.attrs === undefined ? 0 : 1;
    if (node.marks !== undefined) {
      if (!Array.isArray(node.marks)) return false;
      for (const mark of node.marks) {
        if (!isObject(mark) || !hasOnlyKeys(mark, kMarkKeys) || typeof mark.type !== "string") return false;
        if (!hasScalarAttrs(mark)) return false;
        below = Math.max(below, mark.attrs === undefined ? 1 : 2);
      }
    }
    if (level + below > kMaxDocumentDepth) return false;
    if (node.content !== undefined) {
      if (!Array.isArray(node.content)) return false;
      for (const child of node.content) stack.push([child, level + 1]);
    }
  }
  return true;
}

/** A rich-text document whose root is a "doc" (failing with zod's generic message). */
export const RichTextDocument = RichTextNode.refine((node) => node.type === "doc");

/** The document of a new scene: one empty paragraph. */
export function newSceneDocument(): RichTextNode {
  return { type: "doc", content: [{ type: "paragraph" }] };
}
