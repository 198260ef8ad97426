import { afterEach, describe, expect, it } from "vitest";
import { installFakeBridge, type FakeBridge } from "../app/testing";
import { newProjectGraph, useProjectStore } from "../project";
import { importProjectEmblem } from "./identityActions";

let fake: FakeBridge | undefined;

afterEach(() => {
  fake?.remove();
  useProjectStore.getState().close();
});

const kEmblem = "assets/emblems/emblem-0123456789abcdef0123456789abcdef.png";

/** Opens a book at /a whose identity already has a subtitle; `importAnswer` answers the import. */
function openBook(picked: unknown, importAnswer: () => unknown) {
  fake = installFakeBridge((name) => {
    if (name === "plugin:dialog|open") return picked;
    if (name === "import_project_identity_image") return importAnswer();
    return null;
  });
  const graph = newProjectGraph("/a", "Lantern");
  useProjectStore.getState().open(graph);
  useProjectStore.getState().updateManifest({ identity: { ...graph.manifest.identity, subtitle: "A Winter Tale" } });
}

const identity = () => useProjectStore.getState().graph!.manifest.identity;
const notices = () => fake!.calls.filter((call) => call.name === "plugin:dialog|message").map((call) => (call.args as { message?: string }).message);

describe("importProjectEmblem", () => {
  it("stores the copy's path as the emblem and keeps the rest of the identity", async () => {
    openBook("/pick/crest.png", () => ({ relativePath: kEmblem, originalFilename: "crest.png" }));
    await importProjectEmblem();
    expect(identity().emblemPath).toBe(kEmblem);
    expect(identity().subtitle).toBe("A Winter Tale");
    expect(useProjectStore.getState().saveStatus).toBe("unsaved");
    expect(notices()).toEqual([]);
  });

  it("changes nothing when the dialog is cancelled", async () => {
    openBook(null, () => ({ relativePath: kEmblem, originalFilename: "crest.png" }));
    const before = identity();
    await importProjectEmblem();
    expect(identity()).toBe(before);
    expect(fake!.calls.map((call) => call.name)).toEqual(["plugin:dialog|open"]);
  });

  it("shows a failure in a notice and leaves the identity as it was", async () => {
    openBook("/pick/huge.png", () => {
      throw "Emblem is larger than the 25 MB safety limit";
    });
    const before = identity();
    await importProjectEmblem();
    expect(identity()).toBe(before);
    expect(notices()).toEqual(["Emblem import failed: Emblem is larger than the 25 MB safety limit"]);
  });

  it("drops an answer that arrives after another project was opened", async () => {
    let finish: (value: unknown) => void = () => {};
    openBook("/pick/crest.png", () => new Promise((resolve) => (finish = resolve)));
    const running = importProjectEmblem();
    await new Promise((resolve) => setTimeout(resolve, 0));
    useProjectStore.getState().close();
    useProjectStore.getState().open(newProjectGraph("/b", "Other"));
    finish({ relativePath: kEmblem, originalFilename: "crest.png" });
    await running;
    expect(useProjectStore.getState().graph!.root).toBe("/b");
    expect(identity().emblemPath).toBeUndefined();
  });
});
