import { afterEach, describe, expect, it } from "vitest";
import { installFakeBridge, type FakeBridge } from "../app/testing";
import { importAtlasMap, inspectAtlasMap } from "./index";

let fake: FakeBridge | undefined;
afterEach(() => fake?.remove());

describe("atlas map commands", () => {
  it.each([
    ["import_atlas_map", () => importAtlasMap("/p", "/maps/isles.png"), { root: "/p", sourcePath: "/maps/isles.png" }],
    ["inspect_atlas_map", () => inspectAtlasMap("/p", "assets/maps/map-a.png"), { root: "/p", relativePath: "assets/maps/map-a.png" }],
  ])("%s sends its camelCase keys and answers as given", async (name, call, args) => {
    fake = installFakeBridge(() => "answer");
    await expect(call()).resolves.toBe("answer");
    expect(fake.calls).toEqual([{ name, args }]);
  });

  it("rejects with the command's text", async () => {
    fake = installFakeBridge(() => {
      throw "Map dimensions must be between 1 and 16,000 pixels per side";
    });
    await expect(importAtlasMap("/p", "/wide.png")).rejects.toBe("Map dimensions must be between 1 and 16,000 pixels per side");
  });
});
