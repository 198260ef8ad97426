// The room list and the resolver over a fake registry and a fake installed list.
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { installFakeBridge, type FakeBridge } from "../app/testing";
import { kDefaultRoomTemplate, loadRoomTemplateRegistry, resolveRoomTemplate, saveRoomTemplateDraft } from ".";
import { roomTemplate } from "./testing";

let served: Map<string, string>;
let bridge: FakeBridge;
let listFails: boolean;

const kHotspotsAddress = "fake-file://" + encodeURIComponent("/studies/abc/1.0.0/hotspots/hotspots.json");

const kInstalledAbc = {
  themeId: "abc",
  version: "1.0.0",
  installedAt: "2026-01-02T03:04:05+00:00",
  originalPackageName: "abc.vwstudy",
  checksum: "",
  validationStatus: "valid",
  installationPath: "/studies/abc/1.0.0",
  manifest: {
    schemaVersion: 1,
    theme: { id: "abc", name: "Abc", author: "T", version: "1.0.0" },
    compatibility: { minimumAppVersion: "0.1.0" },
    canvas: { width: 1600, height: 900, aspectRatio: "1600:900" },
    variants: { day: "images/day.png" },
    hotspotsFile: "hotspots/hotspots.json",
  },
};

function serve(address: string, value: unknown): void {
  served.set(address, typeof value === "string" ? value : JSON.stringify(value));
}

beforeEach(() => {
  localStorage.clear();
  served = new Map();
  listFails = false;
  serve("/room-templates/registry.json", []);
  serve(kHotspotsAddress, { schemaVersion: 1, hotspots: [] });
  vi.stubGlobal(
    "fetch",
    vi.fn(async (address: string) => {
      const body = served.get(address);
      return body === undefined ? new Response("", { status: 404 }) : new Response(body);
    }),
  );
  bridge = installFakeBridge((name) => {
    if (name !== "list_installed_study_themes" || listFails) throw "Could not list installed studies";
    return [kInstalledAbc];
  });
});

afterEach(() => {
  vi.unstubAllGlobals();
  bridge.remove();
  localStorage.clear();
});

const ids = async () => (await loadRoomTemplateRegistry()).map((template) => template.id);

describe("loadRoomTemplateRegistry", () => {
  it("lists the built-in rooms, the registered ones in registry order, then the installed ones", async () => {
    serve("/room-templates/registry.json", ["/rooms/b.json", "/rooms/a.json"]);
    serve("/rooms/a.json", roomTemplate({ id: "room-a" }));
    serve("/rooms/b.json", roomTemplate({ id: "room-b" }));
    expect(await ids()).toEqual(["fennick-cottage-study", "mossgate-study", "room-b", "room-a", "installed:abc"]);
  });

  it("skips alone a registered template that is refused or reuses a built-in id", async () => {
    serve("/room-templates/registry.json", ["/rooms/bad.json", "/rooms/taken.json", "/rooms/good.json"]);
    serve("/rooms/bad.json", roomTemplate({ id: "bad", image: "C:\\day.webp" }));
    serve("/rooms/taken.json", roomTemplate({ id: "mossgate-study" }));
    serve("/rooms/good.json", roomTemplate({ id: "good" }));
    expect(await ids()).toEqual(["fennick-cottage-study", "mossgate-study", "good", "installed:abc"]);
  });

  it.each<[string, () => void]>([
    ["an entry cannot be fetched", () => serve("/room-templates/registry.json", ["/rooms/missing.json", "/rooms/good.json"])],
    ["an entry is not JSON", () => (serve("/room-templates/registry.json", ["/rooms/good.json"]), serve("/rooms/good.json", "{"))],
    ["the registry is missing", () => served.delete("/room-templates/registry.json")],
    ["the registry is not a list of addresses", () => serve("/room-templates/registry.json", { rooms: [] })],
  ])("keeps built-in and installed rooms when %s", async (_name, arrange) => {
    serve("/rooms/good.json", roomTemplate({ id: "good" }));
    arrange();
    expect(await ids()).toEqual(["fennick-cottage-study", "mossgate-study", "installed:abc"]);
  });

  it("leaves out installed rooms when they cannot be listed", async () => {
    listFails = true;
    expect(await ids()).toEqual(["fennick-cottage-study", "mossgate-study"]);
  });

  it("leaves out an installed Study whose files are missing", async () => {
    served.delete(kHotspotsAddress);
    expect(await ids()).toEqual(["fennick-cottage-study", "mossgate-study"]);
  });
});

describe("resolveRoomTemplate", () => {
  it.each([
    ["mossgate-study", "mossgate-study", false],
    ["installed:abc", "installed:abc", false],
    ["installed:abc:extra", "installed:abc", false],
    ["installed:", "fennick-cottage-study", true],
    ["installed:gone", "fennick-cottage-study", true],
    ["no-such-room", "fennick-cottage-study", true],
    ["", "fennick-cottage-study", false],
    ["classic-study", "fennick-cottage-study", false],
    ["new-study", "fennick-cottage-study", false],
    ["alternate-placeholder", "fennick-cottage-study", false],
  ])("resolves %j to %j, fallback %s", async (id, expected, fallback) => {
    const resolved = await resolveRoomTemplate(id);
    expect(resolved.template.id).toBe(expected);
    expect(resolved.fallback).toBe(fallback);
  });

  it("gives the default template itself as the fallback", async () => {
    expect((await resolveRoomTemplate("no-such-room")).template).toBe(kDefaultRoomTemplate);
  });

  it("prefers a saved draft, under the canonical id", async () => {
    saveRoomTemplateDraft({ ...kDefaultRoomTemplate, name: "Drafted cottage" });
    const resolved = await resolveRoomTemplate("classic-study");
    expect(resolved).toMatchObject({ template: { name: "Drafted cottage" }, fallback: false });
  });

  it("finds a registered room", async () => {
    serve("/room-templates/registry.json", ["/rooms/a.json"]);
    serve("/rooms/a.json", roomTemplate({ id: "room-a" }));
    expect(await resolveRoomTemplate("room-a")).toMatchObject({ template: { id: "room-a" }, fallback: false });
  });

  it("falls back when a draft is refused and no room has its id", async () => {
    localStorage.setItem("vellumwick-room-template-draft:room-x", JSON.stringify(roomTemplate({ id: "room-x", version: 0 })));
    expect(await resolveRoomTemplate("room-x")).toMatchObject({ template: { id: "fennick-cottage-study" }, fallback: true });
  });
});
