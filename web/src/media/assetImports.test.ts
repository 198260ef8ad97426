import { afterEach, describe, expect, it } from "vitest";
import { installFakeBridge, type FakeBridge } from "../app/testing";
import { importEmblem, importPaperTexture } from "./index";

let fake: FakeBridge | undefined;
afterEach(() => fake?.remove());

const kFilter = { extensions: ["png", "jpg", "jpeg", "webp"] };

describe.each([
  ["importPaperTexture", importPaperTexture, "import_paper_texture", "Import paper texture", "Paper textures"],
  ["importEmblem", importEmblem, "import_project_identity_image", "Import project emblem", "Images"],
] as const)("%s", (_name, run, command, title, filterName) => {
  it("asks for one picture and imports it", async () => {
    const answer = { relativePath: "assets/x/y.png" };
    fake = installFakeBridge((name) => (name === "plugin:dialog|open" ? "/pick/a.jpeg" : answer));
    await expect(run("/p")).resolves.toBe(answer);
    expect(fake.calls).toEqual([
      { name: "plugin:dialog|open", args: { options: { title, multiple: false, filters: [{ name: filterName, ...kFilter }] } } },
      { name: command, args: { root: "/p", sourcePath: "/pick/a.jpeg" } },
    ]);
  });

  it.each([[null], [["/a.png", "/b.png"]]])("imports nothing when the dialog answers %j", async (picked) => {
    fake = installFakeBridge(() => picked);
    await expect(run("/p")).resolves.toBeNull();
    expect(fake.calls.map((call) => call.name)).toEqual(["plugin:dialog|open"]);
  });

  it("rejects with the command's text", async () => {
    fake = installFakeBridge((name) => {
      if (name === "plugin:dialog|open") return "/pick/a.gif";
      throw "Unsupported image format: /pick/a.gif";
    });
    await expect(run("/p")).rejects.toBe("Unsupported image format: /pick/a.gif");
  });
});
