import { Editor } from "@tiptap/core";
import { afterEach, describe, expect, it } from "vitest";
import { documentExtensions } from "./documentExtensions";
import { draftFontStyle } from "./draftFontMark";
import { isSafeLinkHref } from "./safeStyleValues";
import { newSceneDocument, type RichTextNode } from "./richTextNode";

let editor: Editor | null = null;
afterEach(() => {
  editor?.destroy();
  editor = null;
});

function open(content: RichTextNode | string): Editor {
  editor = new Editor({ extensions: documentExtensions(), content, enableContentCheck: true });
  return editor;
}

const fontRun = (attrs: Record<string, unknown>): RichTextNode => ({
  type: "doc",
  content: [{ type: "paragraph", content: [{ type: "text", text: "x", marks: [{ type: "fontFamily", attrs }] }] }],
});

describe("scene-break rule", () => {
  it("renders a plain hr and always reads back as a scene break", () => {
    const e = open({ type: "doc", content: [{ type: "horizontalRule", attrs: { role: "other" } }, { type: "paragraph" }] });
    expect(e.getHTML()).toBe("<hr><p></p>");
    e.commands.setContent("<p>a</p><hr role=\"other\"><p>b</p>");
    expect(e.getJSON().content?.[1]).toEqual({ type: "horizontalRule", attrs: { role: "scene-break" } });
  });

  it("is what the insert command makes", () => {
    const e = open(newSceneDocument());
    e.commands.setHorizontalRule();
    const rule = e.getJSON().content?.find((node) => node.type === "horizontalRule");
    expect(rule?.attrs).toEqual({ role: "scene-break" });
  });
});

describe("font mark", () => {
  it.each<[Record<string, unknown>, Record<string, string>]>([
    [{ family: "Georgia", fontSize: "16px" }, { "data-draft-font": "Georgia", "data-draft-font-size": "16px", style: "font-family: 'Georgia'; font-size: 16px" }],
    [{ family: "Georgia", fontSize: null }, { "data-draft-font": "Georgia", style: "font-family: 'Georgia'" }],
    [{ family: null, fontSize: "12.5px" }, { "data-draft-font-size": "12.5px", style: "font-size: 12.5px" }],
    [{ family: null, fontSize: null }, {}],
    // Stored values that are not plain stay in the data attributes, never in the style.
    [{ family: "x'; background: url(http://e)", fontSize: "16px;color:red" }, { "data-draft-font": "x'; background: url(http://e)", "data-draft-font-size": "16px;color:red" }],
  ])("renders %j", (attrs, html) => {
    // The DOM rewrites style text, so compare the mark's own output.
    const schema = open(newSceneDocument()).schema;
    const type = schema.marks.fontFamily!;
    expect(type.spec.toDOM!(type.create(attrs), true)).toEqual(["span", html, 0]);
  });

  it("keeps stored values unchanged in the document", () => {
    const attrs = { family: "x'; y", fontSize: "huge" };
    expect(open(fontRun(attrs)).getJSON()).toEqual(fontRun(attrs));
  });

  it.each([
    [`<p><span data-draft-font="Georgia">x</span></p>`, { family: "Georgia", fontSize: null }],
    [`<p><span data-draft-font-size="20px">x</span></p>`, { family: null, fontSize: "20px" }],
  ])("parses %s", (html, attrs) => {
    expect(open(html).getJSON()).toEqual(fontRun(attrs));
  });

  it("sets and unsets one attribute, keeping the other", () => {
    const e = open(fontRun({ family: "Georgia", fontSize: "16px" }));
    e.commands.selectAll();
    e.commands.setDraftFontSize("20px");
    expect(e.getJSON()).toEqual(fontRun({ family: "Georgia", fontSize: "20px" }));
    e.commands.unsetDraftFontFamily();
    expect(e.getJSON()).toEqual(fontRun({ family: null, fontSize: "20px" }));
    e.commands.setDraftFontFamily("Courier Prime");
    e.commands.unsetDraftFontSize();
    expect(e.getJSON()).toEqual(fontRun({ family: "Courier Prime", fontSize: null }));
  });

  it("builds its style only from plain values", () => {
    expect(draftFontStyle("Georgia", "16px")).toBe("font-family: 'Georgia'; font-size: 16px");
    expect(draftFontStyle("a'b", "1em")).toBeNull();
  });
});

describe("links", () => {
  it.each<[string, boolean]>([
    ["https://example.com/a", true],
    ["http://example.com", true],
    ["mailto:a@example.com", true],
    ["tel:+441234", true],
    ["javascript:alert(1)", false],
    [" JavaScript:alert(1)", false],
    ["data:text/html,x", false],
    ["ftp://example.com", false],
    ["/relative", false],
    ["", false],
  ])("%s allowed: %s", (href, allowed) => {
    expect(isSafeLinkHref(href)).toBe(allowed);
  });

  it("renders an unsafe stored link without its address and keeps the document", () => {
    const stored: RichTextNode = {
      type: "doc",
      content: [{ type: "paragraph", content: [{ type: "text", text: "x", marks: [{ type: "link", attrs: { href: "javascript:alert(1)", target: "_blank", rel: "noopener noreferrer nofollow", class: null, title: null } }] }] }],
    };
    const e = open(stored);
    expect(e.getHTML()).not.toContain("javascript:");
    expect(e.getJSON()).toEqual(stored);
  });

  it("keeps a typed address as the text it was typed", () => {
    const e = open(newSceneDocument());
    for (const piece of ["see https://example.com/a", " ", "or www.example.org", " "]) {
      e.view.dispatch(e.state.tr.insertText(piece));
    }
    expect(e.getHTML()).toBe("<p>see https://example.com/a or www.example.org </p>");
  });
});
