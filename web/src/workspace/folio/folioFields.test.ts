import { describe, expect, it } from "vitest";
import type { RichTextNode } from "../../document";
import { notesDocument, notesText } from "./notesText";
import { joinTags, parseTags } from "../../records";

describe("tags", () => {
  it.each([
    ["a, b,, c ", ["a", "b", "c"]],
    ["", []],
    [" , ,", []],
    ["one", ["one"]],
    ["  spaced tag ,x", ["spaced tag", "x"]],
  ])("reads %j", (text, tags) => {
    expect(parseTags(text)).toEqual(tags);
  });

  it("shows them joined by a comma and a space", () => {
    expect(joinTags(parseTags("a, b,, c "))).toBe("a, b, c");
  });
});

const paragraph = (text?: string): RichTextNode =>
  text === undefined ? { type: "paragraph" } : { type: "paragraph", content: [{ type: "text", text }] };

describe("notes", () => {
  it.each(["", "one line", "two\nlines", "ends in a line feed\n", "\n\nblank lines first"])("reads back %j as typed", (text) => {
    expect(notesText(notesDocument(text))).toBe(text);
  });

  it("stores one paragraph with the line feeds in its text, or an empty one", () => {
    expect(notesDocument("a\nb")).toEqual({ type: "doc", content: [paragraph("a\nb")] });
    expect(notesDocument("")).toEqual({ type: "doc", content: [paragraph()] });
  });

  it.each<[string, RichTextNode | undefined, string]>([
    ["no notes", undefined, ""],
    ["several blocks", { type: "doc", content: [paragraph("first"), paragraph(), paragraph("third")] }, "first\n\nthird"],
    [
      "several runs and a hard break",
      {
        type: "doc",
        content: [
          {
            type: "paragraph",
            content: [
              { type: "text", text: "bold", marks: [{ type: "bold" }] },
              { type: "text", text: " plain" },
              { type: "hardBreak" },
              { type: "text", text: "after" },
            ],
          },
          { type: "heading", attrs: { level: 2 }, content: [{ type: "text", text: "Heading" }] },
        ],
      },
      "bold plain\nafter\nHeading",
    ],
  ])("shows %s whole", (_name, notes, text) => {
    expect(notesText(notes)).toBe(text);
  });
});
