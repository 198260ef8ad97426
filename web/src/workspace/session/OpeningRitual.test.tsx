import { act, cleanup, fireEvent, render, screen } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { newProjectGraph } from "../../project";
import { kStudyGreetingMs, OpeningRitual } from "./OpeningRitual";

beforeEach(() => vi.useFakeTimers());
afterEach(() => {
  cleanup();
  vi.useRealTimers();
});

function show(onOpenManuscript?: () => void) {
  const onDismiss = vi.fn();
  render(
    <OpeningRitual
      graph={newProjectGraph("/book", "Harbour")}
      reduceMotion={false}
      showOnOpening
      onShowOnOpening={() => {}}
      onDismiss={onDismiss}
      onOpenManuscript={onOpenManuscript}
    />,
  );
  return onDismiss;
}

describe("the opening greeting", () => {
  it("in the Study closes by itself when untouched, and offers Open manuscript", () => {
    const open = vi.fn();
    const onDismiss = show(open);
    act(() => vi.advanceTimersByTime(kStudyGreetingMs - 1));
    expect(onDismiss).not.toHaveBeenCalled();
    act(() => vi.advanceTimersByTime(1));
    expect(onDismiss).toHaveBeenCalledOnce();
    fireEvent.click(screen.getByRole("button", { name: "Open manuscript" }));
    expect(open).toHaveBeenCalledOnce();
  });

  it.each([
    ["a press", (dialog: HTMLElement) => fireEvent.pointerDown(dialog)],
    ["the focus", () => screen.getByRole("button", { name: "Continue writing" }).focus()],
  ])("in the Study stays after %s inside it", (_, touch) => {
    const onDismiss = show(() => {});
    touch(screen.getByRole("dialog", { name: "Project opening" }));
    act(() => vi.advanceTimersByTime(kStudyGreetingMs * 2));
    expect(onDismiss).not.toHaveBeenCalled();
  });

  it("in the workspace stays until dismissed, without Open manuscript", () => {
    const onDismiss = show();
    act(() => vi.advanceTimersByTime(kStudyGreetingMs * 2));
    expect(onDismiss).not.toHaveBeenCalled();
    expect(screen.queryByRole("button", { name: "Open manuscript" })).toBeNull();
  });
});
