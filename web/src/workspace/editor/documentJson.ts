// The editor's document as JSON, written anew only where it changed.
import type { Node as ProseMirrorNode } from "@tiptap/pm/model";
import type { RichTextMark, RichTextNode } from "../../document";

// A transaction keeps every top-level block it does not touch as the same node object,
// so each block's JSON is kept with its node; counting and measuring key on the JSON
// object in turn. The JSON is shared by every document reported after it: never changed.
const blockJson = new WeakMap<ProseMirrorNode, RichTextNode>();

function jsonOfBlock(block: ProseMirrorNode): RichTextNode {
  let json = blockJson.get(block);
  if (json === undefined) {
    json = block.toJSON() as RichTextNode;
    blockJson.set(block, json);
  }
  return json;
}

/** Equal to `doc.toJSON()` (the editor's `getJSON()`), key order included. */
export function documentJson(doc: ProseMirrorNode): RichTextNode {
  const json: RichTextNode = { type: doc.type.name };
  for (const _ in doc.attrs) {
    json.attrs = doc.attrs as Record<string, unknown>;
    break;
  }
  if (doc.childCount > 0) {
    const content: RichTextNode[] = [];
    doc.forEach((block) => content.push(jsonOfBlock(block)));
    json.content = content;
  }
  if (doc.marks.length > 0) json.marks = doc.marks.map((mark) => mark.toJSON() as RichTextMark);
  return json;
}
