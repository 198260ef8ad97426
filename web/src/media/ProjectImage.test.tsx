import { cleanup, fireEvent, render } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { installFakeBridge, type FakeBridge } from "../app/testing";
import { ProjectImage } from "./ProjectImage";
import { testAsset } from "./testing";

let fake: FakeBridge | undefined;
beforeEach(() => {
  fake = installFakeBridge(() => null);
});
afterEach(() => {
  cleanup();
  fake?.remove();
});

const path = (img: HTMLImageElement) => decodeURIComponent(img.getAttribute("src")!.split("?")[0]!).replace("fake-file:///p/", "");
const image = (container: HTMLElement) => container.querySelector("img")!;
const asset = testAsset("img_a");

describe("ProjectImage", () => {
  it.each<[string, boolean, Partial<typeof asset>, string, string]>([
    ["the thumbnail where asked", true, {}, asset.thumbnailPath!, "lazy"],
    ["the original without a thumbnail", true, { thumbnailPath: undefined }, asset.relativePath, "lazy"],
    ["the original otherwise", false, {}, asset.relativePath, "eager"],
  ])("shows %s first", (_name, thumbnail, change, first, loading) => {
    const { container } = render(<ProjectImage root="/p" asset={{ ...asset, ...change }} thumbnail={thumbnail} />);
    expect(path(image(container))).toBe(first);
    expect(image(container).getAttribute("loading")).toBe(loading);
  });

  it("marks the address with the content's hash, so that a replaced image is not taken from the cache", () => {
    const { container } = render(<ProjectImage root="/p" asset={asset} thumbnail />);
    expect(image(container).getAttribute("src")!.endsWith(`?v=${asset.contentHash}`)).toBe(true);
  });

  it("falls back once to the original, then tells the caller once and tries nothing more", () => {
    const onFailure = vi.fn();
    const { container } = render(<ProjectImage root="/p" asset={asset} thumbnail onFailure={onFailure} />);
    fireEvent.error(image(container));
    expect(path(image(container))).toBe(asset.relativePath);
    expect(onFailure).not.toHaveBeenCalled();
    fireEvent.error(image(container));
    fireEvent.error(image(container));
    expect(path(image(container))).toBe(asset.relativePath);
    expect(onFailure).toHaveBeenCalledTimes(1);
  });

  it("starts again from the thumbnail for another record", () => {
    const { container, rerender } = render(<ProjectImage root="/p" asset={asset} thumbnail />);
    fireEvent.error(image(container));
    const other = testAsset("img_b");
    rerender(<ProjectImage root="/p" asset={other} thumbnail />);
    expect(path(image(container))).toBe(other.thumbnailPath);
  });

  it.each<[string, string | undefined, Partial<typeof asset>, string]>([
    ["the given text", "Given", { altText: "Alt" }, "Given"],
    ["the alt text, even empty", undefined, { altText: "", title: "Title" }, ""],
    ["the title", undefined, { title: "Title" }, "Title"],
    ["the file name", undefined, {}, asset.originalFilename],
  ])("describes the image by %s", (_name, alt, change, expected) => {
    const { container } = render(<ProjectImage root="/p" asset={{ ...asset, ...change }} alt={alt} />);
    expect(image(container).getAttribute("alt")).toBe(expected);
  });
});
