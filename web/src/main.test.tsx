import { act } from "react";
import { afterEach, expect, it, vi } from "vitest";

afterEach(() => {
  document.body.replaceChildren();
  vi.resetModules();
});

it("mounts the root component into #root as its last step", async () => {
  (globalThis as { IS_REACT_ACT_ENVIRONMENT?: boolean }).IS_REACT_ACT_ENVIRONMENT = true;
  document.body.innerHTML = '<div id="root"></div>';
  await act(async () => {
    await import("./main");
  });
  const root = document.getElementById("root");
  expect(root?.children).toHaveLength(1);
  // With no project open, the root component shows the library.
  expect(root?.firstElementChild?.classList.contains("library")).toBe(true);
});

it("refuses to start without a mount point", async () => {
  await expect(import("./main")).rejects.toThrow("The page has no #root element to mount into");
});
