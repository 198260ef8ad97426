import { afterEach, describe, expect, it } from "vitest";
import { installFakeBridge, type FakeBridge } from "../app/testing";
import { projectFileUrl } from "./index";

let fake: FakeBridge | undefined;
afterEach(() => fake?.remove());

describe("projectFileUrl", () => {
  it.each([
    ["/books/Tide", "media/originals/a.png", "/books/Tide/media/originals/a.png"],
    ["/books/Tide", "assets/fonts/hand writing.ttf", "/books/Tide/assets/fonts/hand writing.ttf"],
    ["/books/Tide", "a\\b.png", "/books/Tide/a\\b.png"],
  ])("joins %s and %s with a slash", (root, relativePath, path) => {
    fake = installFakeBridge();
    expect(projectFileUrl(root, relativePath)).toBe("fake-file://" + encodeURIComponent(path));
  });

  it.each([[""], [null], [undefined]])("is empty without a path (%s)", (relativePath) => {
    fake = installFakeBridge();
    expect(projectFileUrl("/books/Tide", relativePath)).toBe("");
  });
});
