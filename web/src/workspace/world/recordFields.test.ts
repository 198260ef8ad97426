import { describe, expect, it } from "vitest";
import { toProjectJson } from "../../records";
import { customFieldText, customFieldValue, fieldCaption, mergeTags } from "./recordFields";

describe("the record editor's entries", () => {
  it.each([
    ["firstAppearance", "First Appearance"],
    ["age", "Age"],
    ["pointsOfInterest", "Points Of Interest"],
  ])("captions %s as %s", (key, caption) => {
    expect(fieldCaption(key)).toBe(caption);
  });

  it.each([
    ["a, B, b, , A", ["A", "b"]],
    ["", []],
    [" sea ,  storm,", ["sea", "storm"]],
    ["Ölfeld, ölfeld, x", ["ölfeld", "x"]],
  ])("reads the tags %j as %j", (text, tags) => {
    expect(mergeTags(text)).toEqual(tags);
  });

  it.each<[Parameters<typeof customFieldValue>[0], string, unknown]>([
    ["number", "12.5", 12.5],
    ["number", "", 0],
    ["number", "abc", Number.NaN],
    ["boolean", "true", true],
    ["boolean", "True", false],
    ["boolean", "yes", false],
    ["list", " a, ,b ", ["a", "b"]],
    ["text", " as typed ", " as typed "],
    ["textarea", "x", "x"],
  ])("stores %s text %j as %j", (type, text, value) => {
    expect(customFieldValue(type, text)).toEqual(value);
  });

  it("writes a number that is not one as null, and shows it and null as empty", () => {
    expect(toProjectJson({ value: customFieldValue("number", "abc") })).toBe('{\n  "value": null\n}');
    expect([customFieldText(null), customFieldText(Number.NaN), customFieldText(undefined)]).toEqual(["", "", ""]);
    expect([customFieldText(["a", "b"]), customFieldText(3), customFieldText(false)]).toEqual(["a, b", "3", "false"]);
  });
});
