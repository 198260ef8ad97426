import { readFileSync } from "node:fs";
import { dirname, join } from "node:path";
import { fileURLToPath } from "node:url";
import { describe, expect, it } from "vitest";

const html = readFileSync(join(dirname(fileURLToPath(import.meta.url)), "../index.html"), "utf8");

const page = new DOMParser().parseFromString(html, "text/html");

describe("index.html", () => {
  it("is an English HTML5 page in UTF-8", () => {
    expect(html.startsWith("<!doctype html>")).toBe(true);
    expect(page.documentElement.lang).toBe("en");
    expect(page.querySelector("meta[charset]")?.getAttribute("charset")).toBe("UTF-8");
  });

  it("carries the window's title, with its en dash and middle dot", () => {
    expect(page.title).toBe("Vellumwick \u2013 Penholm \u00b7 0.11.0 Release Candidate");
  });

  it.each([
    ['link[rel="icon"]', "type", "image/png"],
    ['link[rel="icon"]', "href", "/assets/branding/vellumwick.png"],
    ['meta[name="viewport"]', "content", "width=device-width, initial-scale=1.0"],
    ["script", "type", "module"],
    ["script", "crossorigin", ""],
  ])("%s has %s=%j", (selector, attribute, value) => {
    expect(page.head.querySelectorAll(selector)).toHaveLength(1);
    expect(page.head.querySelector(selector)?.getAttribute(attribute)).toBe(value);
  });

  it("has one empty #root in its body and nothing else", () => {
    expect(page.body.children).toHaveLength(1);
    expect(page.body.firstElementChild?.outerHTML).toBe('<div id="root"></div>');
  });
});
