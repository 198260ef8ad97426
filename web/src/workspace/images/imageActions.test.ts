import { afterEach, describe, expect, it } from "vitest";
import { installFakeBridge, type FakeBridge } from "../../app/testing";
import type { LayoutDirective } from "../../book";
import { useMediaImportStore, type MediaAsset } from "../../media";
import { testAsset, testIndex } from "../../media/testing";
import { newProjectGraph, useProjectStore } from "../../project";
import { importImageForPlacement } from "./imageActions";

let bridge: FakeBridge | undefined;

afterEach(() => {
  bridge?.remove();
  useProjectStore.getState().close();
  useMediaImportStore.getState().setStatus("idle");
});

const held = testAsset("held");
const fresh = testAsset("fresh", { originalFilename: "harbour.png" });

const directive: LayoutDirective = {
  schemaVersion: 2,
  id: "layout_1",
  scope: "page",
  sceneId: "sc_1",
  anchor: { type: "scene-start", fallbackPageNumber: 3 },
  presetId: "full-page-illustration",
  mediaIds: [],
  content: {},
  options: {},
  createdAt: "2024-01-02T03:04:05.006Z",
  updatedAt: "2024-01-02T03:04:05.006Z",
};

type Answers = { picked: string[] | null; imported: () => MediaAsset; failWrites?: boolean };

/** Opens a book at /a holding `held` and one directive; commands go to a fake bridge. */
function openBook({ picked, imported, failWrites = false }: Answers): Map<string, unknown> {
  const written = new Map<string, unknown>();
  bridge = installFakeBridge((name, args) => {
    if (name === "plugin:dialog|open") return picked;
    if (name === "import_project_image") return imported();
    if (name !== "write_project_file") throw `unexpected command ${name}`;
    if (failWrites) throw "Disk full (os error 28)";
    const { relativePath, contents } = args as { relativePath: string; contents: string };
    written.set(relativePath, JSON.parse(contents));
    return null;
  });
  const graph = newProjectGraph("/a", "Lantern");
  useProjectStore.getState().open({
    ...graph,
    media: testIndex(held),
    layouts: { ...graph.layouts, directives: [directive] },
  });
  return written;
}

/** What the book panel hands over while a placement is selected: the image goes into the directive. */
function placeInDirective(placed: string[]) {
  return (mediaId: string) => {
    placed.push(mediaId);
    const { layouts } = useProjectStore.getState().graph!;
    useProjectStore.getState().updateLayouts({ ...layouts, directives: [{ ...directive, mediaIds: [mediaId] }] });
  };
}

const importCalls = () => bridge!.calls.filter((call) => call.name === "import_project_image");

describe("importImageForPlacement", () => {
  it("imports only the first file picked, adds it to the index, places it and saves both", async () => {
    const written = openBook({ picked: ["/pics/harbour.png", "/pics/second.png"], imported: () => fresh });
    const placed: string[] = [];
    await importImageForPlacement(placeInDirective(placed));

    expect(importCalls()).toEqual([
      {
        name: "import_project_image",
        args: { root: "/a", sourcePath: "/pics/harbour.png", existing: [{ id: "held", contentHash: held.contentHash }] },
      },
    ]);
    expect(placed).toEqual(["fresh"]);
    expect(written.get("media/media-index.json")).toMatchObject({ mediaOrder: ["held", "fresh"], assets: { fresh: { originalFilename: "harbour.png" } } });
    expect(written.get("layouts/layout-overrides.json")).toMatchObject({ directives: [{ id: "layout_1", mediaIds: ["fresh"] }] });
    expect(useMediaImportStore.getState()).toMatchObject({ importStatus: "idle", importError: undefined });
    expect(useProjectStore.getState()).toMatchObject({ error: null, saveStatus: "saved" });
  });

  it("reuses a duplicate silently: the index stays as it was and the held image is placed", async () => {
    const written = openBook({
      picked: ["/pics/again.png"],
      imported: () => {
        throw "DUPLICATE:held";
      },
    });
    const placed: string[] = [];
    await importImageForPlacement(placeInDirective(placed));

    expect(placed).toEqual(["held"]);
    expect(useProjectStore.getState().graph?.media).toEqual(testIndex(held));
    expect(written.has("media/media-index.json")).toBe(false);
    expect(written.get("layouts/layout-overrides.json")).toMatchObject({ directives: [{ mediaIds: ["held"] }] });
    expect(useProjectStore.getState().error).toBeNull();
    expect(useMediaImportStore.getState().importStatus).toBe("idle");
  });

  it("without a selection only imports and saves", async () => {
    const written = openBook({ picked: ["/pics/harbour.png"], imported: () => fresh });
    await importImageForPlacement();
    expect([...written.keys()]).toContain("media/media-index.json");
    expect(written.has("layouts/layout-overrides.json")).toBe(false);
    expect(useProjectStore.getState().graph?.layouts.directives).toEqual([directive]);
  });

  it("returns to idle with nothing imported when the dialog is cancelled", async () => {
    const written = openBook({ picked: null, imported: () => fresh });
    const placed: string[] = [];
    await importImageForPlacement(placeInDirective(placed));
    expect(importCalls()).toEqual([]);
    expect(placed).toEqual([]);
    expect(written.size).toBe(0);
    expect(useMediaImportStore.getState().importStatus).toBe("idle");
    expect(useProjectStore.getState().error).toBeNull();
  });

  it("reports a failed import in the status line and the banner and places nothing", async () => {
    const reason = "Could not decode image: not a PNG, JPEG or WebP file";
    const written = openBook({
      picked: ["/pics/broken.png"],
      imported: () => {
        throw reason;
      },
    });
    const placed: string[] = [];
    await importImageForPlacement(placeInDirective(placed));

    expect(placed).toEqual([]);
    expect(written.size).toBe(0);
    expect(useProjectStore.getState().graph?.media).toEqual(testIndex(held));
    expect(useMediaImportStore.getState()).toMatchObject({ importStatus: "failed", importError: reason });
    expect(useProjectStore.getState().error).toBe(`Image import failed: ${reason}`);
  });

  it("fails the import when the save fails, keeping the new image and its placement for the next save", async () => {
    openBook({ picked: ["/pics/harbour.png"], imported: () => fresh, failWrites: true });
    await importImageForPlacement(placeInDirective([]));

    const saveText = "Save failed: Disk full (os error 28)";
    expect(useMediaImportStore.getState()).toMatchObject({ importStatus: "failed", importError: saveText });
    const state = useProjectStore.getState();
    expect(state.error).toBe(`Image import failed: ${saveText}`);
    expect(state).toMatchObject({ saveStatus: "failed", dirtyMedia: true, dirtyLayouts: true });
    expect(state.graph?.media.mediaOrder).toEqual(["held", "fresh"]);
    expect(state.graph?.layouts.directives[0]?.mediaIds).toEqual(["fresh"]);
  });
});
