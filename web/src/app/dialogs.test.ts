import { afterEach, describe, expect, it } from "vitest";
import { showOpenDialog, showSaveDialog, type OpenDialogOptions } from "./index";
import { installFakeBridge, type FakeBridge } from "./testing";

let fake: FakeBridge | undefined;
afterEach(() => fake?.remove());

const images = [{ name: "Images", extensions: ["png", "jpg", "webp"] }];

describe("showOpenDialog", () => {
  it("freezes the options and sends them as the plugin's `options`", async () => {
    fake = installFakeBridge(() => "/home/a/map.png");
    const options: OpenDialogOptions = { title: "Import map", filters: images, directory: false, multiple: false };
    await expect(showOpenDialog(options)).resolves.toBe("/home/a/map.png");
    expect(Object.isFrozen(options)).toBe(true);
    expect(fake.calls).toEqual([
      {
        name: "plugin:dialog|open",
        args: { options: { title: "Import map", filters: images, directory: false, multiple: false } },
      },
    ]);
  });

  it("leaves unset options out of the request", async () => {
    fake = installFakeBridge(() => null);
    await showOpenDialog({ title: "Open project", directory: true, defaultPath: undefined });
    expect(fake.calls[0]?.args).toEqual({ options: { title: "Open project", directory: true } });
    expect(Object.keys((fake.calls[0]?.args as { options: object }).options)).toEqual(["title", "directory"]);
  });

  it.each([
    ["single: a path", false, "/a.png", "/a.png"],
    ["single: cancelled", false, null, null],
    ["single: a list instead of a path", false, ["/a.png"], null],
    ["single: a number", false, 3, null],
    ["single: an object", false, { path: "/a.png" }, null],
    ["multiple: a list of paths", true, ["/a.png", "/b.png"], ["/a.png", "/b.png"]],
    ["multiple: cancelled", true, null, null],
    ["multiple: one path instead of a list", true, "/a.png", null],
    ["multiple: an empty list", true, [], null],
    ["multiple: a list holding a non-path", true, ["/a.png", 4], null],
  ])("%s", async (_label, multiple, answer, expected) => {
    fake = installFakeBridge(() => answer);
    await expect(showOpenDialog({ multiple })).resolves.toEqual(expected);
  });

  it("rejects with the plugin's text", async () => {
    fake = installFakeBridge(() => Promise.reject("Command plugin:dialog|open not allowed by ACL"));
    await expect(showOpenDialog({})).rejects.toBe("Command plugin:dialog|open not allowed by ACL");
  });
});

describe("showSaveDialog", () => {
  it("freezes the options and sends title, default path and filters", async () => {
    fake = installFakeBridge(() => "/home/a/book.pdf");
    const options = { title: "Export", defaultPath: "book.pdf", filters: [{ name: "PDF", extensions: ["pdf"] }] };
    await expect(showSaveDialog(options)).resolves.toBe("/home/a/book.pdf");
    expect(Object.isFrozen(options)).toBe(true);
    expect(fake.calls).toEqual([{ name: "plugin:dialog|save", args: { options } }]);
  });

  it.each([
    [null, null],
    [["/a.pdf"], null],
    [true, null],
  ])("treats the answer %j as nothing chosen", async (answer, expected) => {
    fake = installFakeBridge(() => answer);
    await expect(showSaveDialog({ title: "Export" })).resolves.toBe(expected);
  });
});
