import { describe, expect, it, vi } from "vitest";
import { toProjectJson } from "../records";
import { recordingWorldCommands, testEntity, testIndex } from "./testing";
import { worldEntityPath } from "./worldOperations";
import { defaultWorldIndex, type WorldIndex } from "./worldRecords";
import { createWorldRecordStore } from "./worldRecordStore";

const root = "/projects/novel";
const mara = testEntity("character", "char_a", { name: "Mara" });
const harbour = testEntity("location", "loc_b", { name: "Harbour" });
const maraPath = worldEntityPath("character", "char_a");
const harbourPath = worldEntityPath("location", "loc_b");

function setUp(files: Record<string, string> = { [maraPath]: toProjectJson(mara), [harbourPath]: toProjectJson(harbour) }) {
  const commands = recordingWorldCommands(files);
  const store = createWorldRecordStore(commands);
  let index: WorldIndex = testIndex(mara, harbour);
  const onIndex = vi.fn((next: WorldIndex) => {
    index = next;
  });
  const save = () => store.getState().save(root, () => index, onIndex);
  const saveAll = () => store.getState().saveAll(root, () => index, onIndex);
  return {
    commands,
    store,
    onIndex,
    save,
    saveAll,
    index: () => index,
    setIndex: (next: WorldIndex) => (index = next),
    written: (path: string) => JSON.parse(commands.files.get(path)!) as Record<string, unknown>,
  };
}

const tick = () => new Promise((resolve) => setTimeout(resolve, 0));

describe("selecting", () => {
  it("reads a record once and then shows the loaded copy", async () => {
    const t = setUp();
    expect(await t.store.getState().select(root, t.index(), "char_a")).toBe(true);
    t.store.getState().patch("char_a", { name: "Mara Vell" });
    expect(await t.store.getState().select(root, t.index(), "loc_b")).toBe(true);
    expect(await t.store.getState().select(root, t.index(), "char_a")).toBe(true);
    expect(t.store.getState().entities.get("char_a")!.name).toBe("Mara Vell");
    expect(t.commands.calls).toEqual([
      { command: "read", path: maraPath },
      { command: "read", path: harbourPath },
    ]);
  });

  it.each<[string, Record<string, string>, string]>([
    ["an id the index does not list", {}, "Missing record: char_x"],
    [
      "a file that cannot be read",
      {},
      `Could not load char_a: Project file '${maraPath}' not found or unreadable: No such file or directory (os error 2)`,
    ],
    ["a file that does not validate", { [maraPath]: toProjectJson({ ...mara, name: "" }) }, "Could not load char_a: "],
  ])("refuses %s and keeps the selection", async (name, files, text) => {
    const t = setUp({ [harbourPath]: toProjectJson(harbour), ...files });
    await t.store.getState().select(root, t.index(), "loc_b");
    const id = name.startsWith("an id") ? "char_x" : "char_a";
    expect(await t.store.getState().select(root, t.index(), id)).toBe(false);
    expect(t.store.getState().error!.startsWith(text)).toBe(true);
    expect(t.store.getState().selectedEntityId).toBe("loc_b");
    expect(t.store.getState().entities.has(id)).toBe(false);
  });
});

describe("changes", () => {
  it("put selects and marks unsaved; patch merges, stamps and ignores a record not loaded", () => {
    const t = setUp();
    t.store.getState().put(mara);
    expect(t.store.getState()).toMatchObject({ selectedEntityId: "char_a", saveStatus: "unsaved" });
    t.store.getState().patch("char_a", { tags: ["a"] });
    const patched = t.store.getState().entities.get("char_a")!;
    expect(patched).toMatchObject({ tags: ["a"], name: "Mara" });
    expect(patched.updatedAt).not.toBe(mara.updatedAt);
    const before = t.store.getState();
    t.store.getState().patch("char_nobody", { name: "x" });
    expect(t.store.getState()).toBe(before);
  });
});

describe("saving the selected record", () => {
  it("writes nothing when nothing is selected or the record is saved", async () => {
    const t = setUp();
    expect(await t.save()).toBe(true);
    await t.store.getState().select(root, t.index(), "char_a");
    expect(await t.save()).toBe(true);
    expect(t.commands.calls.filter((call) => call.command === "write")).toEqual([]);
    expect(t.onIndex).not.toHaveBeenCalled();
  });

  it("writes the record and upserts its summary into the index as it is when the write ends", async () => {
    const t = setUp();
    const created = testEntity("magic", "mag_c", { name: "Tidecraft" });
    t.store.getState().put(created);
    t.commands.holdWrites = true;
    const saving = t.save();
    expect(t.store.getState().saveStatus).toBe("saving");
    await tick();
    // A record created elsewhere while the write runs stays in the index.
    const other = testEntity("lore", "lore_d");
    t.setIndex(testIndex(mara, harbour, other));
    t.commands.held.shift()!.release();
    expect(await saving).toBe(true);
    expect(t.written(worldEntityPath("magic", "mag_c"))).toEqual(JSON.parse(toProjectJson(created)));
    expect(t.index().entityOrder).toEqual({ character: ["char_a"], location: ["loc_b"], lore: ["lore_d"], magic: ["mag_c"] });
    expect(t.index().summaries.mag_c!.name).toBe("Tidecraft");
    expect(t.store.getState()).toMatchObject({ saveStatus: "saved", error: null, changedIds: new Set() });
  });

  it("keeps unsaved when the record changes during the write, and writes the newer state next", async () => {
    const t = setUp();
    await t.store.getState().select(root, t.index(), "char_a");
    t.store.getState().patch("char_a", { name: "First" });
    t.commands.holdWrites = true;
    const saving = t.save();
    await tick();
    t.store.getState().patch("char_a", { name: "Second" });
    t.commands.held.shift()!.release();
    expect(await saving).toBe(true);
    expect(t.written(maraPath).name).toBe("First");
    expect(t.index().summaries.char_a!.name).toBe("First");
    expect(t.store.getState().saveStatus).toBe("unsaved");
    t.commands.holdWrites = false;
    expect(await t.save()).toBe(true);
    expect(t.written(maraPath).name).toBe("Second");
    expect(t.store.getState().saveStatus).toBe("saved");
  });

  it("reports a failed write, keeps the change and leaves the index alone", async () => {
    const t = setUp();
    await t.store.getState().select(root, t.index(), "char_a");
    t.store.getState().patch("char_a", { name: "Changed" });
    t.commands.failures.set("write", "Could not replace project file: No space left on device (os error 28)");
    expect(await t.save()).toBe(false);
    expect(t.store.getState()).toMatchObject({
      saveStatus: "failed",
      error: "World save failed: Could not replace project file: No space left on device (os error 28)",
    });
    expect(t.store.getState().entities.get("char_a")!.name).toBe("Changed");
    expect(t.onIndex).not.toHaveBeenCalled();
    t.commands.failures.clear();
    expect(await t.save()).toBe(true);
    expect(t.store.getState()).toMatchObject({ saveStatus: "saved", error: null });
    expect(t.written(maraPath).name).toBe("Changed");
  });

  it("forgets a write that ends after the store was reset", async () => {
    const t = setUp();
    t.store.getState().put(mara);
    t.commands.holdWrites = true;
    const saving = t.save();
    await tick();
    t.store.getState().reset();
    t.commands.held.shift()!.release();
    expect(await saving).toBe(true);
    expect(t.onIndex).not.toHaveBeenCalled();
    expect(t.store.getState()).toMatchObject({ saveStatus: "saved", selectedEntityId: null, entities: new Map() });
  });
});

describe("saving every changed record", () => {
  it("writes the selected record as save does, then the loaded records changed while not selected", async () => {
    const t = setUp();
    await t.store.getState().select(root, t.index(), "char_a");
    await t.store.getState().select(root, t.index(), "loc_b");
    t.store.getState().patch("char_a", { links: { sceneIds: ["sc_1"], entities: [] } });
    expect(await t.saveAll()).toBe(true);
    // The change to a record not selected marks the store unsaved, so save writes the selected one too.
    expect(t.commands.calls.filter((call) => call.command === "write").map((call) => call.path)).toEqual([harbourPath, maraPath]);
    expect(t.written(maraPath).links).toEqual({ sceneIds: ["sc_1"], entities: [] });
    expect(t.index().summaries.char_a!.sceneIds).toEqual(["sc_1"]);
    expect(t.store.getState().changedIds.size).toBe(0);
  });

  it("stops at a failed write with its text", async () => {
    const t = setUp();
    await t.store.getState().select(root, t.index(), "char_a");
    t.store.getState().put(harbour);
    t.store.getState().patch("char_a", { name: "Changed" });
    t.commands.failures.set("write", "Disk gone");
    expect(await t.saveAll()).toBe(false);
    expect(t.store.getState().error).toBe("World save failed: Disk gone");
    expect(t.commands.calls.filter((call) => call.command === "write")).toHaveLength(1);
  });
});

describe("removing", () => {
  it("deletes the file, forgets the record and clears the selection", async () => {
    const t = setUp();
    await t.store.getState().select(root, t.index(), "char_a");
    t.store.getState().patch("char_a", { name: "Changed" });
    await t.store.getState().remove(root, mara);
    expect(t.commands.files.has(maraPath)).toBe(false);
    expect(t.store.getState()).toMatchObject({ selectedEntityId: null, saveStatus: "saved", entities: new Map(), changedIds: new Set() });
  });

  it("rejects a failed delete and changes nothing", async () => {
    const t = setUp();
    await t.store.getState().select(root, t.index(), "char_a");
    const before = t.store.getState();
    t.commands.failures.set("delete", "Could not remove project file: Permission denied (os error 13)");
    await expect(t.store.getState().remove(root, mara)).rejects.toThrow("Could not remove project file: Permission denied (os error 13)");
    expect(t.store.getState()).toBe(before);
    expect(t.commands.files.has(maraPath)).toBe(true);
  });
});

describe("resetting", () => {
  it("empties the store", async () => {
    const t = setUp();
    await t.store.getState().select(root, defaultWorldIndex(), "char_a");
    t.store.getState().put(mara);
    t.store.getState().reset();
    expect(t.store.getState()).toMatchObject({ entities: new Map(), selectedEntityId: null, saveStatus: "saved", error: null });
  });
});
