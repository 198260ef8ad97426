// Installed Studies from real files in a temporary folder, fetched through a fake
// file protocol that serves them.
import { mkdirSync, mkdtempSync, rmSync, writeFileSync } from "node:fs";
import { readFile } from "node:fs/promises";
import { tmpdir } from "node:os";
import path from "node:path";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { installFakeBridge, type FakeBridge } from "../app/testing";
import { defaultVariantImage, installedStudyFileUrl, installedStudyToRoomTemplate, loadInstalledRoomTemplates } from ".";

let root: string;
let bridge: FakeBridge;
let listed: unknown[];

const kAddressPrefix = "fake-file://";

/** Serves files by fake file-protocol address; anything else is missing. */
async function fakeFetch(address: string): Promise<Response> {
  if (!address.startsWith(kAddressPrefix)) return new Response("", { status: 404 });
  try {
    return new Response(await readFile(decodeURIComponent(address.slice(kAddressPrefix.length))));
  } catch {
    return new Response("", { status: 404 });
  }
}

const file = (folder: string, packagePath: string) => kAddressPrefix + encodeURIComponent(folder + "/" + packagePath);

function manifest(id: string, extra: Record<string, unknown> = {}): Record<string, unknown> {
  return {
    schemaVersion: 1,
    theme: { id, name: id.toUpperCase(), author: "Tester", version: "1.0.0", description: null, tags: null },
    compatibility: { minimumAppVersion: "0.1.0" },
    canvas: { width: 1600, height: 900, aspectRatio: "1600:900" },
    variants: { day: "images/day.png", night: "images/night.png" },
    defaultVariant: null,
    thumbnail: null,
    preview: null,
    hotspotsFile: "hotspots/hotspots.json",
    regionsFile: null,
    capabilities: null,
    effects: null,
    audio: null,
    animationAssets: [],
    completionCertificatePlacement: null,
    ...extra,
  };
}

/** Writes the package files into a version folder and lists its installation record. */
function install(id: string, manifestValue: Record<string, unknown>, files: Record<string, unknown>): string {
  const folder = path.join(root, id, "1.0.0");
  for (const [name, value] of Object.entries(files)) {
    mkdirSync(path.dirname(path.join(folder, name)), { recursive: true });
    writeFileSync(path.join(folder, name), typeof value === "string" ? value : JSON.stringify(value, null, 2));
  }
  const record = {
    themeId: id,
    version: "1.0.0",
    installedAt: "2026-01-02T03:04:05+00:00",
    originalPackageName: id + ".vwstudy",
    checksum: "0".repeat(64),
    validationStatus: "valid",
    installationPath: folder,
    manifest: manifestValue,
  };
  listed.push(record);
  return folder;
}

const bounds = (x: number, y: number, width = 0.1, height = 0.1) => ({ x, y, width, height });
const corners = [
  { x: 0, y: 0 },
  { x: 1, y: 0 },
  { x: 1, y: 1 },
  { x: 0, y: 1 },
];

beforeEach(() => {
  root = mkdtempSync(path.join(tmpdir(), "vw-installed-"));
  listed = [];
  bridge = installFakeBridge((name) => {
    if (name === "list_installed_study_themes") return listed;
    throw "Unknown command";
  });
  vi.stubGlobal("fetch", vi.fn(fakeFetch));
});

afterEach(() => {
  vi.unstubAllGlobals();
  bridge.remove();
  rmSync(root, { recursive: true, force: true });
});

describe("installedStudyFileUrl", () => {
  it.each([
    ["/data/studies/abc/1.0.0", "images/day.png", "/data/studies/abc/1.0.0/images/day.png"],
    ["/data/studies/abc/1.0.0/", "images/day.png", "/data/studies/abc/1.0.0/images/day.png"],
    ["/data/studies/a\\b/1.0.0", "images/day.png", "/data/studies/a\\b/1.0.0/images/day.png"],
    ["/data/studies/abc/1.0.0\\", "images/day.png", "/data/studies/abc/1.0.0\\/images/day.png"],
  ])("joins %j and %j with a slash", (folder, packagePath, joined) => {
    expect(installedStudyFileUrl(folder, packagePath)).toBe(kAddressPrefix + encodeURIComponent(joined));
  });
});

describe("defaultVariantImage", () => {
  it.each<[string, Record<string, string>, string | null, string | undefined]>([
    ["the wanted plate", { night: "n.png", day: "d.png" }, "night", "d.png"],
    ["the default variant", { night: "n.png", dusk: "k.png" }, "night", "n.png"],
    ["the first name by character code", { night: "n.png", dusk: "k.png" }, null, "k.png"],
    ["the first name when the default names no plate", { night: "n.png", Dusk: "k.png" }, "dawn", "k.png"],
    ["nothing without plates", {}, null, undefined],
  ])("gives %s", (_name, variants, defaultVariant, image) => {
    expect(defaultVariantImage({ variants, defaultVariant }, "day")).toBe(image);
  });
});

describe("installedStudyToRoomTemplate", () => {
  it("puts the typewriter's chair first and its manuscript last, with its geometry", async () => {
    const folder = install("abc", manifest("abc"), {
      "hotspots/hotspots.json": {
        schemaVersion: 1,
        hotspots: [
          { id: "study.typewriter", label: "Typewriter", bounds: bounds(0.4, 0.6), points: corners, focusBehaviour: "focus-then-open" },
          { id: "study.loreBook", label: "Lore", bounds: bounds(0.1, 0.1), descriptor: "Old lore" },
        ],
      },
    });
    const template = await installedStudyToRoomTemplate(listed[0]);
    expect(template.hotspots.map((hotspot) => [hotspot.id, hotspot.feature, hotspot.label])).toEqual([
      ["study.chair", "writing", "Sit and write"],
      ["study.typewriter", "open-book", "Typewriter"],
      ["study.loreBook", "lore", "Lore"],
      ["study.manuscript", "open-book", "Open manuscript"],
    ]);
    const [chair, typewriter, lore, manuscript] = template.hotspots;
    for (const copy of [chair, manuscript]) {
      expect(copy).toMatchObject({ geometry: typewriter?.geometry, points: typewriter?.points, shape: "polygon" });
    }
    expect(chair).toMatchObject({ accessibleLabel: "Sit and write", descriptor: "Write" });
    expect(manuscript).toMatchObject({ accessibleLabel: "Open manuscript", descriptor: "Manuscript" });
    expect(typewriter).toStrictEqual({
      id: "study.typewriter",
      feature: "open-book",
      label: "Typewriter",
      accessibleLabel: "Typewriter",
      shape: "polygon",
      geometry: bounds(0.4, 0.6),
      points: corners,
      hoverTreatment: "label",
      clickTreatment: "focus-then-open",
      enabled: true,
      cursor: "zoom-in",
    });
    expect(lore).toStrictEqual({
      id: "study.loreBook",
      feature: "lore",
      label: "Lore",
      accessibleLabel: "Lore",
      shape: "rectangle",
      geometry: bounds(0.1, 0.1),
      hoverTreatment: "label",
      clickTreatment: "open",
      descriptor: "Old lore",
      enabled: true,
      cursor: "pointer",
    });
    expect(template.image).toBe(file(folder, "images/day.png"));
  });

  it("adds no copies when the chair and manuscript exist", async () => {
    install("abc", manifest("abc"), {
      "hotspots/hotspots.json": {
        schemaVersion: 1,
        hotspots: ["study.manuscript", "study.typewriter", "study.chair"].map((id, at) => ({
          id,
          label: id,
          bounds: bounds(0.1 * at, 0.5),
        })),
      },
    });
    const template = await installedStudyToRoomTemplate(listed[0]);
    expect(template.hotspots.map((hotspot) => hotspot.id)).toEqual(["study.manuscript", "study.typewriter", "study.chair"]);
  });

  it("makes the frame, the displays and the effects from the regions, in order", async () => {
    const folder = install(
      "abc",
      manifest("abc", {
        theme: { id: "abc", name: "Abc", author: "Tester", version: "0.4.2" },
        variants: { night: "images/night.png", dusk: "images/dusk.png" },
        thumbnail: "images/thumb.png",
        regionsFile: "regions/regions.json",
        animationAssets: [
          {
            id: "asset.candle",
            type: "video",
            path: "animations/candle.webm",
            mimeType: "video/webm",
            durationSeconds: 30.75,
            hasAlpha: false,
            backgroundMode: "black",
          },
        ],
        completionCertificatePlacement: {
          enabled: true,
          x: 0.5,
          y: 0.5,
          width: 0.1,
          rotationDegrees: null,
          anchor: null,
          layer: 3,
          variantOverrides: { day: null, night: { x: null, y: null, width: 0.2, rotationDegrees: null, layer: null } },
        },
      }),
      {
        "hotspots/hotspots.json": {
          schemaVersion: 1,
          hotspots: [
            { id: "study.globe", label: "Maps", bounds: bounds(0.7, 0.1), points: corners },
            { id: "study.placesPainting", label: "Places", bounds: bounds(0.5, 0.1) },
          ],
        },
        "regions/regions.json": {
          schemaVersion: 1,
          regions: [
            { id: "candle.lost", type: "candleFlame", bounds: bounds(0.1, 0.1), assetId: "asset.none" },
            {
              id: "portrait",
              type: "characterPortrait",
              bounds: bounds(0.2, 0.3),
              points: corners,
              rotation: -4,
              fit: "contain",
              zIndex: 2,
              fallbackAsset: "overlays/frame.webp",
            },
            {
              id: "fire.one",
              type: "fireAnimation",
              bounds: bounds(0.8, 0.6),
              blendMode: "add",
              animation: "animations/fire.webm",
              reducedMotionFallback: "animations/fire.webp",
            },
            { id: "fire.two", type: "fireAnimation", bounds: bounds(0.1, 0.6) },
            { id: "light.one", type: "lighthouseLight", bounds: bounds(0.3, 0.1), animation: "animations/light.webm" },
            { id: "light.two", type: "lighthouseLight", bounds: bounds(0.4, 0.1) },
            {
              id: "candle",
              type: "candleFlame",
              bounds: bounds(0.6, 0.5, 0.02, 0.05),
              assetId: "asset.candle",
              rotation: 3,
              opacity: 0.9,
              playbackRate: 1.1,
              startOffsetSeconds: 2,
              mirrorX: true,
              sourceCrop: bounds(0, 0, 0.5, 0.5),
              reducedMotionFallback: "animations/candle.webp",
              variants: ["night"],
              glow: { enabled: true, radius: 0.02, intensity: 0.3, tint: "gold" },
            },
          ],
        },
      },
    );
    const address = (packagePath: string) => file(folder, packagePath);
    const template = await installedStudyToRoomTemplate(listed[0]);
    expect(template).toMatchObject({
      compatibilityVersion: 1,
      id: "installed:abc",
      name: "Abc",
      description: "",
      author: "Tester",
      version: 1,
      image: address("images/dusk.png"),
      imageWidth: 1600,
      imageHeight: 900,
      aspectRatio: 1600 / 900,
      fit: "cover",
      thumbnail: address("images/thumb.png"),
      variants: { night: address("images/night.png"), dusk: address("images/dusk.png") },
    });
    expect(template.completionCertificatePlacement).toStrictEqual({
      enabled: true,
      x: 0.5,
      y: 0.5,
      width: 0.1,
      layer: 3,
      variantOverrides: { night: { width: 0.2 } },
    });
    expect(template.foregroundOverlays).toStrictEqual([
      {
        id: "character-frame",
        asset: address("overlays/frame.webp"),
        rect: bounds(0.2, 0.3),
        clipPolygon: corners,
        zIndex: 2,
        rotation: -4,
        fit: "contain",
      },
    ]);
    expect(template.dynamicDisplays).toStrictEqual([
      {
        id: "portrait",
        source: "characterPortrait",
        action: "openCharacters",
        rect: bounds(0.2, 0.3),
        points: corners,
        fit: "contain",
        focalPoint: { x: 0.5, y: 0.5 },
        overlayAsset: address("overlays/frame.webp"),
        zIndex: 2,
        accessibleLabel: "Open displayed Character",
      },
      {
        id: "derived-storyAtlas",
        source: "storyAtlas",
        action: "openStoryAtlas",
        rect: bounds(0.7, 0.1),
        points: corners,
        fit: "cover",
        focalPoint: { x: 0.5, y: 0.5 },
        zIndex: 3,
        accessibleLabel: "Open Story Atlas",
      },
      {
        id: "derived-placeImage",
        source: "placeImage",
        action: "openPlaces",
        rect: bounds(0.5, 0.1),
        fit: "cover",
        focalPoint: { x: 0.5, y: 0.5 },
        zIndex: 3,
        accessibleLabel: "Open displayed Place",
      },
    ]);
    expect(template.effects).toStrictEqual([
      {
        id: "fireplace",
        type: "fireplace",
        enabled: true,
        rect: bounds(0.8, 0.6),
        asset: address("animations/fire.webm"),
        poster: address("animations/fire.webp"),
        blendMode: "plus-lighter",
      },
      { id: "fireplace", type: "fireplace", enabled: true, rect: bounds(0.1, 0.6) },
      { id: "lighthouse", type: "lighthouse", enabled: true, rect: bounds(0.3, 0.1), asset: address("animations/light.webm") },
      {
        id: "candle",
        type: "candleFlame",
        enabled: true,
        rect: bounds(0.6, 0.5, 0.02, 0.05),
        asset: address("animations/candle.webm"),
        poster: address("animations/candle.webp"),
        blendMode: "screen",
        variants: ["night"],
        rotation: 3,
        opacity: 0.9,
        playbackRate: 1.1,
        startOffsetSeconds: 2,
        mirrorX: true,
        sourceCrop: bounds(0, 0, 0.5, 0.5),
        reducedMotionMode: "hidden",
        glow: { enabled: true, radius: 0.02, intensity: 0.3, tint: "gold" },
      },
    ]);
  });

  it("takes display regions first and derives only the sources still missing", async () => {
    const folder = install("abc", manifest("abc", { regionsFile: "regions/regions.json" }), {
      "hotspots/hotspots.json": {
        schemaVersion: 1,
        hotspots: [
          { id: "study.characterFrame", label: "Frame", bounds: bounds(0.1, 0.1) },
          { id: "study.globe", label: "Maps", bounds: bounds(0.3, 0.1) },
        ],
      },
      "regions/regions.json": {
        schemaVersion: 1,
        regions: [
          { id: "no-source", type: "dynamicDisplay", bounds: bounds(0.5, 0.5) },
          {
            id: "atlas",
            type: "dynamicDisplay",
            bounds: bounds(0.6, 0.5),
            contentSource: "storyAtlas",
            focalPoint: { x: 0.2, y: 0.8 },
            fallbackAsset: "images/map.png",
            accessibleLabel: "Look at the map",
          },
          { id: "wall", type: "dynamicDisplay", bounds: bounds(0.7, 0.5), contentSource: "characterPortrait", action: "openPlaces" },
          { id: "portrait", type: "characterPortrait", bounds: bounds(0.8, 0.5) },
        ],
      },
    });
    const template = await installedStudyToRoomTemplate(listed[0]);
    expect(template.dynamicDisplays?.map((display) => [display.id, display.source, display.action, display.accessibleLabel])).toEqual([
      ["atlas", "storyAtlas", "openStoryAtlas", "Look at the map"],
      ["wall", "characterPortrait", "openPlaces", "Open displayed Character"],
    ]);
    expect(template.dynamicDisplays?.[0]).toMatchObject({ focalPoint: { x: 0.2, y: 0.8 }, fallbackAsset: file(folder, "images/map.png") });
    expect(template.foregroundOverlays?.[0]?.asset).toMatch(/^data:image\/svg\+xml,/);
  });

  it.each([
    ["0.4.2", 1],
    ["2.0.0", 2],
    ["0", 1],
    ["beta", 1],
  ])("takes version %s as template version %i", async (version, expected) => {
    install("abc", manifest("abc", { theme: { id: "abc", name: "Abc", author: "T", version } }), {
      "hotspots/hotspots.json": { schemaVersion: 1, hotspots: [] },
    });
    expect((await installedStudyToRoomTemplate(listed[0])).version).toBe(expected);
  });

  it.each<[string, Record<string, unknown>, Record<string, unknown>, string]>([
    ["a missing hotspots file", {}, {}, "Installed Study file is unavailable: hotspots/hotspots.json"],
    [
      "a missing regions file",
      { regionsFile: "regions/regions.json" },
      { "hotspots/hotspots.json": { schemaVersion: 1, hotspots: [] } },
      "Installed Study file is unavailable: regions/regions.json",
    ],
    ["a hotspots file that is not JSON", {}, { "hotspots/hotspots.json": "{" }, "Installed Study file is not JSON: hotspots/hotspots.json"],
    [
      "a hotspot path outside the package",
      { regionsFile: "regions/regions.json" },
      {
        "hotspots/hotspots.json": { schemaVersion: 1, hotspots: [] },
        "regions/regions.json": {
          schemaVersion: 1,
          regions: [{ id: "f", type: "fireAnimation", bounds: bounds(0, 0), animation: "../../other/fire.webm" }],
        },
      },
      "Installed Study file is malformed: regions/regions.json",
    ],
    [
      "a hotspots file of version 2",
      {},
      { "hotspots/hotspots.json": { schemaVersion: 2, hotspots: [] } },
      "Installed Study file is malformed: hotspots/hotspots.json",
    ],
    ["a manifest path outside the package", { hotspotsFile: "../hotspots.json" }, {}, "Installed Study record is malformed"],
    ["no plates", { variants: {} }, { "hotspots/hotspots.json": { schemaVersion: 1, hotspots: [] } }, "Installed Study has no plates"],
  ])("fails for %s", async (_name, extra, files, message) => {
    install("abc", manifest("abc", extra), files);
    await expect(installedStudyToRoomTemplate(listed[0])).rejects.toThrow(message);
  });
});

describe("loadInstalledRoomTemplates", () => {
  const hotspots = { "hotspots/hotspots.json": { schemaVersion: 1, hotspots: [] } };

  it("keeps the list's order and leaves out the Studies that fail", async () => {
    install("brinholt", manifest("brinholt"), hotspots);
    install("broken", manifest("broken"), {});
    install("cedar", manifest("cedar"), hotspots);
    listed.push({ themeId: "odd" }, 7);
    expect((await loadInstalledRoomTemplates()).map((template) => template.id)).toEqual(["installed:brinholt", "installed:cedar"]);
    expect(bridge.calls).toEqual([{ name: "list_installed_study_themes", args: undefined }]);
  });

  it("rejects when the Studies cannot be listed", async () => {
    bridge.remove();
    bridge = installFakeBridge(() => {
      throw "Could not read managed studies: Permission denied (os error 13)";
    });
    await expect(loadInstalledRoomTemplates()).rejects.toBe("Could not read managed studies: Permission denied (os error 13)");
  });
});
