import { describe, expect, it } from "vitest";
import { newSceneDocument } from "../../document";
import { sceneCounts } from "./sceneCounts";
import { doc, para, text } from "./testEditor";

describe("sceneCounts", () => {
  it.each([
    ["the new-scene document", newSceneDocument(), { wordCount: 0, characterCount: 47 }],
    ["two words", doc(para(text("well-known words"))), { wordCount: 2, characterCount: 101 }],
  ])("counts %s", (_name, document, counts) => {
    expect(sceneCounts(document)).toEqual(counts);
  });
});
