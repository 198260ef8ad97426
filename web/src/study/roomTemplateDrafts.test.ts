import { beforeEach, describe, expect, it } from "vitest";
import {
  kDefaultRoomTemplate,
  loadRoomTemplateDraft,
  roomTemplateDraftKey,
  saveRoomTemplateDraft,
  type DraftStorage,
} from ".";
import { roomTemplate } from "./testing";

function memoryStorage(): DraftStorage & { items: Map<string, string> } {
  const items = new Map<string, string>();
  return {
    items,
    getItem: (key) => items.get(key) ?? null,
    setItem: (key, value) => void items.set(key, value),
  };
}

describe("room-template drafts", () => {
  let storage: ReturnType<typeof memoryStorage>;
  beforeEach(() => {
    storage = memoryStorage();
  });

  it("keeps a draft under its id as compact JSON and reads it back", () => {
    const template = roomTemplate();
    saveRoomTemplateDraft(template, storage);
    expect(storage.items.get("vellumwick-room-template-draft:test-room")).toBe(JSON.stringify(template));
    expect(loadRoomTemplateDraft("test-room", storage)).toStrictEqual(template);
  });

  it("replaces an earlier draft of the same id", () => {
    saveRoomTemplateDraft(roomTemplate({ name: "First" }), storage);
    saveRoomTemplateDraft(roomTemplate({ name: "Second" }), storage);
    expect(loadRoomTemplateDraft("test-room", storage)?.name).toBe("Second");
  });

  it("saves without validating, and a refused draft then reads as none", () => {
    saveRoomTemplateDraft(roomTemplate({ image: "C:\\day.webp" }), storage);
    expect(storage.items.has(roomTemplateDraftKey("test-room"))).toBe(true);
    expect(loadRoomTemplateDraft("test-room", storage)).toBeUndefined();
  });

  it.each<[string, DraftStorage]>([
    ["absent", memoryStorage()],
    ["not JSON", { getItem: () => "{not json", setItem: () => {} }],
    ["not a template", { getItem: () => '{"id":"test-room"}', setItem: () => {} }],
    [
      "in a storage that cannot be read",
      {
        getItem: () => {
          throw new Error("SecurityError");
        },
        setItem: () => {},
      },
    ],
  ])("has no draft when it is %s", (_name, from) => {
    expect(loadRoomTemplateDraft("test-room", from)).toBeUndefined();
  });

  it("lets a failing write reach the caller", () => {
    const full: DraftStorage = {
      getItem: () => null,
      setItem: () => {
        throw new Error("QuotaExceededError");
      },
    };
    expect(() => saveRoomTemplateDraft(roomTemplate(), full)).toThrow("QuotaExceededError");
  });

  it("completes a default-room draft that lacks the chair with the built-in chair, after its own", () => {
    const own = kDefaultRoomTemplate.hotspots.filter((hotspot) => hotspot.id !== "study.chair");
    saveRoomTemplateDraft({ ...kDefaultRoomTemplate, name: "My cottage", hotspots: own }, storage);
    const draft = loadRoomTemplateDraft("fennick-cottage-study", storage);
    expect(draft?.name).toBe("My cottage");
    expect(draft?.hotspots.map((hotspot) => hotspot.id)).toEqual([...own.map((hotspot) => hotspot.id), "study.chair"]);
    expect(draft?.hotspots.at(-1)).toStrictEqual(kDefaultRoomTemplate.hotspots[0]);
  });

  it("completes a default-room draft's missing displays after its own", () => {
    const { dynamicDisplays: _displays, ...withoutDisplays } = kDefaultRoomTemplate;
    saveRoomTemplateDraft(
      { ...withoutDisplays, dynamicDisplays: [{ ...kDefaultRoomTemplate.dynamicDisplays![1]!, fit: "contain" }] },
      storage,
    );
    const draft = loadRoomTemplateDraft("fennick-cottage-study", storage);
    expect(draft?.dynamicDisplays?.map((display) => [display.id, display.fit])).toEqual([
      ["default-storyAtlas", "contain"],
      ["default-characterPortrait", "cover"],
      ["default-placeImage", "cover"],
    ]);
  });

  it("returns a default-room draft that lacks nothing as read", () => {
    saveRoomTemplateDraft({ ...kDefaultRoomTemplate, name: "Same" }, storage);
    expect(loadRoomTemplateDraft("fennick-cottage-study", storage)).toStrictEqual({ ...kDefaultRoomTemplate, name: "Same" });
  });

  it("leaves drafts of other rooms as read", () => {
    saveRoomTemplateDraft(roomTemplate({ hotspots: [] }), storage);
    expect(loadRoomTemplateDraft("test-room", storage)?.hotspots).toEqual([]);
  });
});
