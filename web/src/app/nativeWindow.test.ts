import { afterEach, describe, expect, it } from "vitest";
import { closeWindow, fileProtocolAddress, isFullscreen, openPath, setFullscreen } from "./index";
import { installFakeBridge, type FakeBridge } from "./testing";

let fake: FakeBridge | undefined;
afterEach(() => fake?.remove());

describe("window and opener wrappers", () => {
  it.each([
    ["setFullscreen(true)", () => setFullscreen(true), "plugin:window|set_fullscreen", { label: "main", value: true }],
    ["setFullscreen(false)", () => setFullscreen(false), "plugin:window|set_fullscreen", { label: "main", value: false }],
    ["isFullscreen()", () => isFullscreen(), "plugin:window|is_fullscreen", { label: "main" }],
    ["closeWindow()", () => closeWindow(), "plugin:window|close", { label: "main" }],
    ["openPath(file)", () => openPath("/home/a/Exports/book.pdf"), "plugin:opener|open_path", { path: "/home/a/Exports/book.pdf" }],
  ])("%s sends the plugin call", async (_label, call, name, args) => {
    fake = installFakeBridge(() => null);
    await call();
    expect(fake.calls).toEqual([{ name, args }]);
  });

  it.each([
    [true, true],
    [false, false],
    [null, false],
  ])("isFullscreen answers %j as %j", async (answer, expected) => {
    fake = installFakeBridge(() => answer);
    await expect(isFullscreen()).resolves.toBe(expected);
  });

  it.each([
    ["setFullscreen", () => setFullscreen(true)],
    ["isFullscreen", () => isFullscreen()],
    ["closeWindow", () => closeWindow()],
  ])("%s rejects with the framework's text", async (_label, call) => {
    fake = installFakeBridge(() => Promise.reject("window not found"));
    await expect(call()).rejects.toBe("window not found");
  });

  it("openPath swallows a failure of the system's handler", async () => {
    fake = installFakeBridge(() => Promise.reject("No application knows how to open this file"));
    await expect(openPath("/home/a/book.docx")).resolves.toBeUndefined();
    expect(fake.calls).toHaveLength(1);
  });
});

describe("fileProtocolAddress", () => {
  it("asks the bridge for the file protocol's address", () => {
    fake = installFakeBridge();
    expect(fileProtocolAddress("/home/a/My Novel/assets/map.png")).toBe(
      "fake-file://%2Fhome%2Fa%2FMy%20Novel%2Fassets%2Fmap.png",
    );
  });

  it("gives the empty address without the host", () => {
    expect(fileProtocolAddress("/home/a/map.png")).toBe("");
  });
});
