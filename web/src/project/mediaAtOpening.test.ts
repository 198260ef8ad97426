import { describe, expect, it } from "vitest";
import { testAsset, testIndex } from "../media/testing";
import { fakeProjectCommands } from "../records/testing";
import { readMediaIndex } from "./mediaAtOpening";

const root = "/projects/novel";
const path = "media/media-index.json";
const aside = /^media\/media-index\.damaged-[-0-9T.]+Z\.json$/;

describe("the media index at opening", () => {
  it("is empty and silent when there is no file", async () => {
    const commands = fakeProjectCommands();
    const notices: string[] = [];
    expect(await readMediaIndex(commands, root, notices)).toEqual({ schemaVersion: 1, mediaOrder: [], assets: {} });
    expect(notices).toEqual([]);
    expect(commands.commandNames()).toEqual(["read_project_file"]);
  });

  it("reads a valid index with an unlisted record, unknown keys dropped", async () => {
    const index = { ...testIndex(testAsset("img_a")), future: 1 };
    index.assets.img_b = testAsset("img_b");
    const commands = fakeProjectCommands({ [path]: JSON.stringify(index) });
    const read = await readMediaIndex(commands, root, []);
    expect(read).toEqual({ schemaVersion: 1, mediaOrder: ["img_a"], assets: { img_a: testAsset("img_a"), img_b: testAsset("img_b") } });
  });

  it.each([
    ["a null caption", JSON.stringify(testIndex(testAsset("img_a"), { ...testAsset("img_b"), caption: null } as never))],
    ["an id listed twice", JSON.stringify({ ...testIndex(testAsset("img_a")), mediaOrder: ["img_a", "img_a"] })],
    ["an id without a record", JSON.stringify({ ...testIndex(testAsset("img_a")), mediaOrder: ["img_a", "img_z"] })],
    ["text that is not JSON", '{"schemaVersion": 1, "mediaOrder": ['],
  ])("sets aside an index with %s, keeps its bytes and says so", async (_name, text) => {
    const commands = fakeProjectCommands({ [path]: text });
    const notices: string[] = [];
    expect(await readMediaIndex(commands, root, notices)).toEqual({ schemaVersion: 1, mediaOrder: [], assets: {} });
    const copies = [...commands.files.keys()].filter((name) => aside.test(name));
    expect(copies).toHaveLength(1);
    expect(commands.files.get(copies[0]!)).toBe(text);
    expect(commands.files.get(path)).toBe(text);
    expect(notices).toEqual([
      `Project file 'media/media-index.json' was damaged and has been set aside as '${copies[0]}'; its defaults are in use.`,
    ]);
  });

  it("stops the opening when the damaged index cannot be set aside", async () => {
    const commands = fakeProjectCommands({ [path]: "{ torn" });
    commands.failures.set("write_project_file", "Project folder is not writable: Read-only file system (os error 30)");
    await expect(readMediaIndex(commands, root, [])).rejects.toThrow(
      "Could not set aside damaged project file 'media/media-index.json': Project folder is not writable: Read-only file system (os error 30)",
    );
  });
});
