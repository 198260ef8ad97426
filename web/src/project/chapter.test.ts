import { describe, expect, it } from "vitest";
import { Chapter, readChapter } from "./chapter";
import { outcome, recordVariants } from "./testing";
import { validated } from "./validation";

const at = "2025-03-01T09:30:00.000Z";

function record(): Record<string, unknown> {
  return {
    schemaVersion: 5,
    id: "ch_1",
    title: "The Storm",
    subtitle: "Part II",
    sceneOrder: ["sc_1", "sc_2"],
    synopsis: "Rain",
    notes: "Check the tides",
    bookOptions: {
      startOnRecto: true,
      displayNumber: true,
      displayTitle: false,
      forceNewSpread: false,
      displaySubtitle: true,
      openingPresetId: "chapter-title-right",
      epigraph: "All at sea",
      epigraphAttribution: "Anon",
      illustrationMediaId: "img_1",
      ornamentId: "fleuron",
      dropCapFirstParagraph: true,
    },
    createdAt: at,
    updatedAt: at,
  };
}

const replacements: unknown[] = [undefined, null, "", "x", 0, -1, true, false, [], {}, ["sc_1", "sc_1"], "2025-02-30T00:00Z"];

describe("reading a chapter record", () => {
  it("reads every variant of a record exactly as the schema does, value and error alike", () => {
    const all = recordVariants(record(), replacements);
    expect(all.length).toBeGreaterThan(300);
    for (const json of all) {
      expect(outcome(() => readChapter(structuredClone(json)))).toEqual(outcome(() => validated(Chapter, structuredClone(json))));
    }
  });

  it("takes a record in the schema's form as it stands, and drops what the schema drops", () => {
    const json = record();
    expect(readChapter(json)).toBe(json);
    expect(readChapter({ ...record(), extra: 1 })).not.toHaveProperty("extra");
  });
});
