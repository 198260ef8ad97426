import { afterEach, describe, expect, it } from "vitest";
import { errorText, invoke, invokeEach } from "./index";
import { installFakeBridge, type FakeBridge } from "./testing";

let fake: FakeBridge | undefined;
afterEach(() => fake?.remove());

describe("invoke", () => {
  it("passes name and arguments through and resolves with the JSON result", async () => {
    fake = installFakeBridge(() => ({ files: ["a.json"] }));
    await expect(invoke("list_project_files", { root: "/p" })).resolves.toEqual({ files: ["a.json"] });
    expect(fake.calls).toEqual([{ name: "list_project_files", args: { root: "/p" } }]);
  });

  it("sends no argument object when none is given", async () => {
    fake = installFakeBridge();
    await invoke("list_installed_study_themes");
    expect(fake.calls).toEqual([{ name: "list_installed_study_themes", args: undefined }]);
  });

  it.each([
    ["a bare string", "Project root is not a folder", "Project root is not a folder"],
    ["an Error", new Error("Load failed"), "Load failed"],
    ["a JSON object", { code: 7 }, '{"code":7}'],
    ["a number", 42, "42"],
  ])("rejects with plain text when the bridge fails with %s", async (_label, failure, text) => {
    fake = installFakeBridge(() => Promise.reject(failure));
    const rejection = await invoke("read_project_file", {}).catch((value: unknown) => value);
    expect(rejection).toBe(text);
  });

  it("rejects with plain text when the bridge throws synchronously", async () => {
    fake = installFakeBridge();
    Object.defineProperty(window, "__VELLUMWICK__", {
      value: { ...window.__VELLUMWICK__, invoke: () => { throw new TypeError("boom"); } },
      configurable: true,
    });
    await expect(invoke("x")).rejects.toBe("boom");
  });

  it("rejects with a clear text when the page runs without the host's bridge", async () => {
    await expect(invoke("read_project_file", {})).rejects.toBe("Command bridge is not available");
  });
});

describe("invokeEach", () => {
  it("calls the command once per argument object and settles each call in its place", async () => {
    fake = installFakeBridge((_name, args) => {
      const path = (args as { relativePath: string }).relativePath;
      if (path === "b.json") throw new Error("Project file 'b.json' not found");
      return `text of ${path}`;
    });
    const paths = ["a.json", "b.json", "c.json"];
    await expect(invokeEach("read_project_file", paths.map((relativePath) => ({ root: "/p", relativePath })))).resolves.toEqual([
      { ok: true, value: "text of a.json" },
      { ok: false, error: "Project file 'b.json' not found" },
      { ok: true, value: "text of c.json" },
    ]);
    expect(fake.calls.map((call) => call.args)).toEqual(paths.map((relativePath) => ({ root: "/p", relativePath })));
  });

  it("settles every call with the clear text when the page runs without the host's bridge", async () => {
    await expect(invokeEach("read_project_file", [{}, {}])).resolves.toEqual([
      { ok: false, error: "Command bridge is not available" },
      { ok: false, error: "Command bridge is not available" },
    ]);
  });
});

describe("errorText", () => {
  it.each([
    ["Invalid project folder: choose an existing directory", "Invalid project folder: choose an existing directory"],
    ["", ""],
    [new RangeError("out of range"), "out of range"],
    [null, "null"],
    [undefined, "undefined"],
    [["a", 1], '["a",1]'],
  ])("gives the text of %j", (value, text) => {
    expect(errorText(value)).toBe(text);
  });

  it("falls back to the plain string form of a value that JSON cannot write", () => {
    const cyclic: Record<string, unknown> = {};
    cyclic.self = cyclic;
    expect(errorText(cyclic)).toBe("[object Object]");
  });
});
