// The plain text of a rich-text document, as word counting sees it.
import type { RichTextNode } from "./richTextNode";

const kBlocksEndingInLineFeed = new Set(["paragraph", "heading", "blockquote", "listItem"]);

/**
 * The document's text in document order: text runs as they are, a line feed for each
 * hard break and after each paragraph, heading, block quote and list item. Marks,
 * attributes and every other node type add nothing. Never throws; walks with its own
 * stack, so any depth is safe.
 */
export function extractPlainText(document: RichTextNode): string {
  const parts: string[] = [];
  // A string on the stack is text to append once the node's children are done.
  const stack: Array<RichTextNode | string> = [document];
  while (stack.length > 0) {
    const item = stack.pop()!;
    if (typeof item === "string") {
      parts.push(item);
      continue;
    }
    if (item.type === "text" && typeof item.text === "string") parts.push(item.text);
    else if (item.type === "hardBreak") parts.push("\n");
    if (kBlocksEndingInLineFeed.has(item.type)) stack.push("\n");
    const children = item.content;
    if (Array.isArray(children)) {
      for (let i = children.length - 1; i >= 0; i--) stack.push(children[i]!);
    }
  }
  return parts.join("");
}
