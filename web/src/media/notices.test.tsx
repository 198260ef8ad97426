import { act, cleanup, fireEvent, render, screen } from "@testing-library/react";
import { afterEach, describe, expect, it, vi } from "vitest";
import { useMediaImportStore, type ImportStatus } from "./importStore";
import { ImportStatusLine } from "./ImportStatusLine";
import { MediaMaintenanceNotice, unindexedCountLine } from "./MediaMaintenanceNotice";

afterEach(() => {
  cleanup();
  useMediaImportStore.getState().setStatus("idle");
});

describe("the import status line", () => {
  it.each<[ImportStatus, string | undefined, string | null]>([
    ["idle", undefined, null],
    ["selecting", undefined, "Image import: selecting…"],
    ["processing", undefined, "Image import: processing…"],
    ["saving", undefined, "Image import: saving…"],
    ["failed", "Unsupported image format: /a.gif", "Import failed: Unsupported image format: /a.gif"],
  ])("reads %s as %s", (status, error, text) => {
    act(() => useMediaImportStore.getState().setStatus(status, error));
    render(<ImportStatusLine />);
    expect(screen.queryByRole("status")?.textContent ?? null).toBe(text);
  });

  it("forgets the error with the next status", () => {
    useMediaImportStore.getState().setStatus("failed", "bad");
    useMediaImportStore.getState().setStatus("selecting");
    expect(useMediaImportStore.getState().importError).toBeUndefined();
  });
});

describe("the maintenance notice", () => {
  it.each([
    [1, "1 unindexed project file found."],
    [2, "2 unindexed project files found."],
  ])("counts %i file(s)", (count, line) => {
    expect(unindexedCountLine(count)).toBe(line);
  });

  it("shows the first path with all of them as its tooltip, and hands the ignoring on", () => {
    const onIgnore = vi.fn();
    render(<MediaMaintenanceNotice files={["media/originals/a.png", "media/originals/b.png"]} onIgnore={onIgnore} />);
    const path = screen.getByText("media/originals/a.png");
    expect(path.getAttribute("title")).toBe("media/originals/a.png\nmedia/originals/b.png");
    fireEvent.click(screen.getByRole("button", { name: "Ignore these files" }));
    expect(onIgnore).toHaveBeenCalledTimes(1);
  });

  it("is not there without files", () => {
    render(<MediaMaintenanceNotice files={[]} onIgnore={() => undefined} />);
    expect(screen.queryByRole("status")).toBeNull();
  });
});
