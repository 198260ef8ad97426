import { describe, expect, it } from "vitest";
import { attachMediaToScene, detachMediaFromScene, moveSceneMedia, setScenePrimaryMedia, type MediaLinks } from "./sceneLinks";

const scene = (mediaIds: string[], primaryMediaId?: string) => ({
  id: "sc_1",
  title: "One",
  media: (primaryMediaId === undefined ? { mediaIds } : { mediaIds, primaryMediaId }) as MediaLinks,
});

describe("scene-link operations", () => {
  it.each([
    [[], ["a", "b"], ["a", "b"]],
    [["a"], ["b", "a", "c"], ["a", "b", "c"]],
    [["a", "b"], ["b"], ["a", "b"]],
    [["a"], ["c", "c"], ["a", "c"]],
  ])("attaching to %j the ids %j gives %j", (held, ids, expected) => {
    expect(attachMediaToScene(scene(held), ids).media.mediaIds).toEqual(expected);
  });

  it("keeps the rest of the scene and the primary image when attaching", () => {
    expect(attachMediaToScene(scene(["a"], "a"), ["b"])).toEqual({ ...scene(["a", "b"], "a") });
  });

  it.each<[string, ReturnType<typeof scene>, string, ReturnType<typeof scene>]>([
    ["an attachment", scene(["a", "b"], "a"), "b", scene(["a"], "a")],
    ["the primary image", scene(["a", "b"], "a"), "a", scene(["b"])],
    ["an id it lacks", scene(["a"]), "z", scene(["a"])],
  ])("detaching %s", (_name, before, id, after) => {
    expect(detachMediaFromScene(before, id)).toEqual(after);
  });

  it("sets, moves and clears the primary image", () => {
    expect(setScenePrimaryMedia(scene(["a", "b"]), "b").media).toEqual({ mediaIds: ["a", "b"], primaryMediaId: "b" });
    expect(setScenePrimaryMedia(scene(["a", "b"], "a"), "b").media.primaryMediaId).toBe("b");
    expect(setScenePrimaryMedia(scene(["a"], "a"), undefined).media).toEqual({ mediaIds: ["a"] });
  });

  it("refuses a primary image that is not attached", () => {
    expect(() => setScenePrimaryMedia(scene(["a"]), "b")).toThrow("Primary image must be attached to the scene");
  });

  it.each<[string[], string, -1 | 1, string[]]>([
    [["a", "b", "c"], "b", -1, ["b", "a", "c"]],
    [["a", "b", "c"], "b", 1, ["a", "c", "b"]],
    [["a", "b", "c"], "a", -1, ["a", "b", "c"]],
    [["a", "b", "c"], "c", 1, ["a", "b", "c"]],
    [["a", "b", "c"], "z", 1, ["a", "b", "c"]],
    [["a"], "a", 1, ["a"]],
  ])("moving in %j the id %s by %i gives %j", (held, id, step, expected) => {
    const before = scene(held, held[0]);
    const after = moveSceneMedia(before, id, step);
    expect(after.media.mediaIds).toEqual(expected);
    expect(after.media.primaryMediaId).toBe(held[0]);
    if (expected.join() === held.join()) expect(after).toBe(before);
  });
});
