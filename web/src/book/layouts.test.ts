import { describe, expect, it } from "vitest";
import { emptyLayoutOverrides, LayoutOverrides, migrateLayoutOverrides, migrateLegacyPlacement } from "./index";

const at = "2025-03-01T09:30:00.000Z";
const chapterOf = (sceneId: string) => (sceneId === "sc_1" ? "ch_1" : undefined);

function placement(overrides: Record<string, unknown> = {}): Record<string, unknown> {
  return {
    id: "p1", scope: "page", sceneId: "sc_1", anchor: { type: "scene-start" }, preset: "text-image",
    mediaId: "img_1", caption: "A map", imageFit: "cover", imagePosition: "top", createdAt: at, updatedAt: at,
    ...overrides,
  };
}

function migrated(placements: unknown[]): LayoutOverrides {
  return LayoutOverrides.parse(migrateLayoutOverrides({ schemaVersion: 1, placements }, chapterOf, at));
}

describe("migrating a first-version placement", () => {
  it("becomes a directive of the new preset in the scene's chapter", () => {
    expect(migrateLegacyPlacement(placement(), "ch_1")).toEqual({
      ok: true,
      directive: {
        schemaVersion: 2, id: "p1", scope: "page", sceneId: "sc_1", chapterId: "ch_1", anchor: { type: "scene-start" },
        presetId: "text-illustration", mediaIds: ["img_1"], content: { caption: "A map" },
        options: { imageFit: "cover", imagePosition: "top", continueText: true }, createdAt: at, updatedAt: at,
      },
    });
  });

  it.each([
    ["text-only", "page", "text-text", true],
    ["text-image", "page", "text-illustration", true],
    ["image-text", "page", "illustration-text", true],
    ["full-page-image", "page", "full-page-illustration", false],
    ["full-spread-image", "spread", "full-spread-illustration", false],
  ])("maps preset %s (%s) to %s", (preset, scope, presetId, continueText) => {
    const result = migrateLegacyPlacement(placement({ preset, scope }), undefined);
    expect(result).toMatchObject({ ok: true, directive: { presetId, options: { continueText } } });
  });

  it("anchors a manual page at a manual position, keeping block and fallback page", () => {
    const anchor = { type: "manual-page", blockId: "b1", fallbackPageNumber: 4 };
    expect(migrateLegacyPlacement(placement({ anchor }), "ch_1")).toMatchObject({
      ok: true,
      directive: { anchor: { type: "manual-position", blockId: "b1", fallbackPageNumber: 4 } },
    });
  });

  it("places no image when the placement has none", () => {
    const { mediaId: _unused, ...withoutImage } = placement();
    expect(migrateLegacyPlacement(withoutImage, undefined)).toMatchObject({ ok: true, directive: { mediaIds: [] } });
  });

  it.each<[string, unknown, string]>([
    ["an unknown preset", placement({ preset: "collage" }), "Unsupported legacy preset: collage"],
    ["a block anchor without a block", placement({ anchor: { type: "before-block" } }), "Block anchor requires a block ID"],
    ["a spread preset on a page", placement({ preset: "full-spread-image" }), "Selected preset requires spread scope"],
    ["a bad timestamp", placement({ createdAt: "2025-03-01T09:30:00+00:00" }), "Invalid ISO datetime"],
    ["something that is not a placement", null, "Unsupported legacy preset: undefined"],
  ])("fails for %s", (_name, input, text) => {
    const result = migrateLegacyPlacement(input, undefined);
    expect(result.ok).toBe(false);
    expect(!result.ok && result.error).toContain(text);
  });
});

describe("migrating a layout record", () => {
  it("keeps each bad placement as a repair record and migrates the others", () => {
    const bad = placement({ id: "p2", preset: "collage" });
    const layouts = migrated([placement(), bad, placement({ id: "p3", sceneId: "sc_9" })]);
    expect(layouts.directives.map((directive) => [directive.id, directive.chapterId])).toEqual([["p1", "ch_1"], ["p3", undefined]]);
    expect(layouts.repairRecords).toEqual([{ index: 1, record: bad, error: "Unsupported legacy preset: collage" }]);
    expect(layouts.migration).toEqual({ fromVersion: 1, migratedAt: at, backupCreated: false });
  });

  it.each([
    ["no placements", { schemaVersion: 1 }],
    ["placements that are not a list", { schemaVersion: 1, placements: { p1: {} } }],
  ])("reads %s as none", (_name, record) => {
    expect(LayoutOverrides.parse(migrateLayoutOverrides(record, chapterOf, at))).toEqual({
      schemaVersion: 2, directives: [], repairRecords: [], migration: { fromVersion: 1, migratedAt: at, backupCreated: false },
    });
  });

  it("passes a version-2 record through untouched, and reads its absent repair records as none", () => {
    const record = { schemaVersion: 2, directives: [] };
    expect(migrateLayoutOverrides(record, chapterOf)).toBe(record);
    expect(LayoutOverrides.parse(record)).toEqual(emptyLayoutOverrides());
  });

  it("gives a fresh empty record each time", () => {
    const first = emptyLayoutOverrides();
    first.directives.push(migrated([placement()]).directives[0]!);
    expect(emptyLayoutOverrides().directives).toEqual([]);
  });
});
