import { readFileSync } from "node:fs";
import { dirname, join } from "node:path";
import { fileURLToPath } from "node:url";
import { describe, expect, it } from "vitest";

const css = readFileSync(join(dirname(fileURLToPath(import.meta.url)), "global.css"), "utf8");

const style = document.createElement("style");
style.textContent = css;
document.head.append(style);
const rules = Array.from(style.sheet?.cssRules ?? []).filter((rule): rule is CSSStyleRule => "selectorText" in rule);

function declaration(selector: string, property: string): { value: string; important: boolean } {
  const rule = rules.find((candidate) => candidate.selectorText.replace(/\s+/g, " ") === selector);
  if (rule === undefined) throw new Error(`no rule for ${selector}`);
  return { value: rule.style.getPropertyValue(property), important: rule.style.getPropertyPriority(property) === "important" };
}

// The expected value goes through the same CSS parser, so "#2d2925" and the
// parser's "rgb(45, 41, 37)" compare equal.
function normalized(property: string, value: string): string {
  const probe = document.createElement("div").style;
  probe.setProperty(property, value);
  return probe.getPropertyValue(property);
}

describe("the page-wide style rules", () => {
  it.each([
    [":root", "font-family", "Inter, ui-sans-serif, system-ui, sans-serif"],
    [":root", "color", "#2d2925"],
    [":root", "background-color", "#d9d4ca"],
    [":root", "font-synthesis", "none"],
    ["*", "box-sizing", "border-box"],
    ["body", "margin", "0"],
    ["body", "min-width", "1100px"],
    ["body", "min-height", "100vh"],
    ["button", "font", "inherit"],
    ["button", "color", "#302b26"],
    ["button", "background-color", "#f8f3ea"],
    ["button", "border", "1px solid #b9aa96"],
    ["button", "border-radius", "4px"],
    ["button", "cursor", "pointer"],
    ["button:hover:not(:disabled)", "background-color", "#eee2d2"],
    ["button:hover:not(:disabled)", "border-color", "#8d7458"],
    ["button:focus-visible, input:focus-visible, select:focus-visible, textarea:focus-visible", "outline", "3px solid #b56f25"],
    ["button:focus-visible, input:focus-visible, select:focus-visible, textarea:focus-visible", "outline-offset", "2px"],
    ["code", "font-size", "0.9em"],
    [".app-shell", "height", "100vh"],
    [".app-shell", "overflow", "hidden"],
    [".app-shell", "background-color", "#e8e4dc"],
    [".global-error", "position", "fixed"],
    [".global-error", "z-index", "20"],
    [".global-error", "left", "50%"],
    [".global-error", "transform", "translateX(-50%)"],
    [".global-error", "bottom", "42px"],
    [".global-error", "max-width", "620px"],
    [".global-error", "padding", "12px 16px"],
    [".global-error", "border", "1px solid #a7443d"],
    [".global-error", "border-radius", "5px"],
    [".global-error", "background-color", "#692d29"],
    [".global-error", "color", "#fff"],
    [".global-error", "box-shadow", "0 8px 25px #0005"],
    [".global-error button", "margin-left", "12px"],
    [".reader-error", "z-index", "10005"],
  ])("%s { %s: %s }", (selector, property, value) => {
    expect(declaration(selector, property)).toEqual({ value: normalized(property, value), important: false });
  });

  it.each([
    ["position", "absolute"],
    ["width", "1px"],
    ["height", "1px"],
    ["padding", "0"],
    ["overflow", "hidden"],
    ["clip", "rect(0, 0, 0, 0)"],
    ["white-space", "nowrap"],
    ["border", "0"],
  ])(".sr-only { %s: %s !important }", (property, value) => {
    expect(declaration(".sr-only", property)).toEqual({ value: normalized(property, value), important: true });
  });

  it("declares no web font", () => {
    expect(style.textContent).not.toMatch(/@font-face|@import/);
  });
});
