import { describe, expect, it } from "vitest";
import {
  bookMediaUsages,
  defaultBookSettings,
  layoutMediaUsages,
  withoutBookImage,
  worldRecordBookUsages,
  type LayoutDirective,
  type LayoutOverrides,
} from "./index";

const at = "2025-03-01T09:30:00.000Z";

function directive(id: string, scope: "page" | "spread", presetId: string, mediaIds: string[], content: LayoutDirective["content"] = {}): LayoutDirective {
  return { schemaVersion: 2, id, scope, anchor: { type: "scene-start" }, presetId, mediaIds, content, options: {}, createdAt: at, updatedAt: at };
}

const layouts = (...directives: LayoutDirective[]): LayoutOverrides => ({ schemaVersion: 2, directives, repairRecords: [] });

const chapter = (title: string, illustrationMediaId?: string) => ({
  title,
  bookOptions: illustrationMediaId === undefined ? {} : { illustrationMediaId },
});

describe("layoutMediaUsages", () => {
  it("gives one row per directive placing the image, by preset and scope", () => {
    const record = layouts(
      directive("d1", "page", "text-illustration", ["img_a"]),
      directive("d2", "spread", "full-spread-illustration", ["img_a"]),
      directive("d3", "spread", "map-spread", ["img_a"]),
      directive("d4", "spread", "lore-spread", ["img_a", "img_b"]),
      directive("d5", "spread", "lore-spread", ["img_b", "img_a"]),
      directive("d6", "page", "text-illustration", ["img_b"]),
    );
    expect(layoutMediaUsages(record, "img_a").map((row) => [row.entityId, row.displayName, row.role])).toEqual([
      ["d1", "Book page placement", "page-image"],
      ["d2", "Book spread placement", "spread-image"],
      ["d3", "Book spread placement", "map-image"],
      ["d4", "Book spread placement", "lore-primary"],
      ["d5", "Book spread placement", "lore-secondary"],
    ]);
    expect(layoutMediaUsages(record, "img_a").every((row) => row.type === "layout")).toBe(true);
  });
});

describe("bookMediaUsages", () => {
  it("lists chapter openings in chapter order, then the paper texture", () => {
    const bookSettings = defaultBookSettings();
    bookSettings.theme.paperTexture.mediaId = "img_a";
    const graph = {
      manifest: { manuscript: { chapterOrder: ["ch_2", "ch_gone", "ch_1"] } },
      chapters: new Map([["ch_1", chapter("Dawn", "img_a")], ["ch_2", chapter("Dusk", "img_a")], ["ch_3", chapter("Out", "img_a")]]),
      bookSettings,
      layouts: layouts(),
    };
    expect(bookMediaUsages(graph, "img_a")).toEqual([
      { type: "chapter-opening", entityId: "ch_2", displayName: "Chapter 1 Opening — Dusk", role: "chapter-opening" },
      { type: "chapter-opening", entityId: "ch_1", displayName: "Chapter 3 Opening — Dawn", role: "chapter-opening" },
      { type: "book-theme", entityId: "paper-texture", displayName: "Book paper texture", role: "book-paper-texture" },
    ]);
    expect(bookMediaUsages(graph, "img_b")).toEqual([]);
  });
});

describe("worldRecordBookUsages", () => {
  it("names each directive by its title, else the indexed name, else as missing", () => {
    const graph = {
      layouts: layouts(
        directive("d1", "spread", "lore-spread", [], { title: "The Tide Rite", loreEntityId: "lore_1" }),
        directive("d2", "spread", "lore-spread", [], { magicEntityId: "lore_1" }),
        directive("d3", "spread", "lore-spread", [], { loreEntityId: "lore_2", magicEntityId: "lore_1" }),
        directive("d4", "spread", "lore-spread", [], { loreEntityId: "mag_9" }),
      ),
      worldIndex: { summaries: { lore_1: { name: "Tides" } } },
    };
    expect(worldRecordBookUsages(graph, "lore_1")).toEqual([
      { entityId: "lore_1", directiveId: "d1", displayName: "The Tide Rite", role: "lore-spread" },
      { entityId: "lore_1", directiveId: "d2", displayName: "Tides", role: "magic-spread" },
      { entityId: "lore_1", directiveId: "d3", displayName: "Tides", role: "magic-spread" },
    ]);
    expect(worldRecordBookUsages(graph, "mag_9")).toEqual([
      { entityId: "mag_9", directiveId: "d4", displayName: "Missing entity", role: "lore-spread" },
    ]);
  });
});

describe("withoutBookImage", () => {
  it("clears the texture, the placements and the chapter openings of a deleted image", () => {
    const bookSettings = defaultBookSettings();
    bookSettings.theme.paperTexture = { ...bookSettings.theme.paperTexture, mode: "combined", mediaId: "img_a" };
    const kept = directive("d2", "page", "text-illustration", ["img_b"]);
    const records = {
      bookSettings,
      layouts: layouts(directive("d1", "spread", "lore-spread", ["img_a", "img_b"]), kept),
      chapters: new Map([["ch_1", chapter("Dawn", "img_a")], ["ch_2", chapter("Dusk", "img_b")]]),
    };
    const cleared = withoutBookImage(records, "img_a");
    expect(cleared.bookSettings.theme.paperTexture).not.toHaveProperty("mediaId");
    expect(cleared.bookSettings.theme.paperTexture.mode).toBe("procedural");
    expect(cleared.layouts.directives.map((d) => d.mediaIds)).toEqual([["img_b"], ["img_b"]]);
    expect(cleared.layouts.directives[1]).toBe(kept);
    expect(cleared.chapters.get("ch_1")!.bookOptions).toEqual({});
    expect(cleared.chapters.get("ch_2")).toBe(records.chapters.get("ch_2"));
    expect(cleared.changedChapterIds).toEqual(["ch_1"]);
    expect(records.chapters.get("ch_1")!.bookOptions).toEqual({ illustrationMediaId: "img_a" });
  });

  it("gives back the same records when nothing uses the image", () => {
    const records = { bookSettings: defaultBookSettings(), layouts: layouts(), chapters: new Map([["ch_1", chapter("Dawn")]]) };
    const cleared = withoutBookImage(records, "img_a");
    expect([cleared.bookSettings, cleared.layouts, cleared.chapters]).toEqual([records.bookSettings, records.layouts, records.chapters]);
    expect(cleared.bookSettings).toBe(records.bookSettings);
    expect(cleared.layouts).toBe(records.layouts);
    expect(cleared.chapters).toBe(records.chapters);
  });
});
