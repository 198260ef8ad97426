import { afterEach, describe, expect, it, vi } from "vitest";
import { alert, confirm, prompt } from "./index";
import { installFakeBridge, type FakeBridge } from "./testing";

let fake: FakeBridge | undefined;
afterEach(() => {
  fake?.remove();
  vi.restoreAllMocks();
});

describe("confirm", () => {
  it("asks a yes/no question through the dialog plugin", async () => {
    fake = installFakeBridge(() => true);
    await expect(confirm("Delete this scene?")).resolves.toBe(true);
    expect(fake.calls).toEqual([
      {
        name: "plugin:dialog|message",
        args: { message: "Delete this scene?", kind: "warning", buttons: "YesNo" },
      },
    ]);
  });

  it("uses the caller's title and kind", async () => {
    fake = installFakeBridge(() => true);
    await confirm("Replace it?", { title: "Import", kind: "info" });
    expect(fake.calls[0]?.args).toMatchObject({ title: "Import", kind: "info", buttons: "YesNo" });
  });

  it.each([false, null, "Yes", 1, undefined])("answers no for %j, so the caller cancels", async (answer) => {
    fake = installFakeBridge(() => answer);
    const removed: string[] = [];
    if (await confirm("Delete this scene?")) removed.push("scene");
    expect(removed).toEqual([]);
  });

  it("rejects with the plugin's text when the box cannot be shown", async () => {
    fake = installFakeBridge(() => Promise.reject("no display"));
    await expect(confirm("Delete?")).rejects.toBe("no display");
  });
});

describe("alert", () => {
  it("shows a notice with one button", async () => {
    fake = installFakeBridge(() => true);
    await alert("Export finished");
    expect(fake.calls).toEqual([
      {
        name: "plugin:dialog|message",
        args: { message: "Export finished", kind: "info", buttons: "Ok" },
      },
    ]);
  });

  it.each([
    ["the plugin fails", () => installFakeBridge(() => Promise.reject("no display"))],
    ["there is no bridge", () => undefined],
  ])("never rejects when %s", async (_label, setUp) => {
    fake = setUp();
    await expect(alert("Export finished")).resolves.toBeUndefined();
  });
});

describe("prompt", () => {
  it.each([
    ["typed text", "Chapter Two", "Chapter Two"],
    ["cancel", null, null],
  ])("returns the web view's answer on %s", (_label, answer, expected) => {
    const spy = vi.spyOn(window, "prompt").mockReturnValue(answer);
    expect(prompt("Chapter title", "Untitled")).toBe(expected);
    expect(spy).toHaveBeenCalledWith("Chapter title", "Untitled");
  });
});
