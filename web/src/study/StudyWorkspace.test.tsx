import { act, cleanup, render } from "@testing-library/react";
import { useEffect } from "react";
import { afterAll, afterEach, beforeAll, describe, expect, it, vi } from "vitest";
import { StudyWorkspace, type StudyWorkspaceProps } from "./StudyWorkspace";
import { kSampleStudyProps, warmStudyCode } from "./warmStudyCode";

// jsdom has no ResizeObserver; the room's viewport only needs one to exist.
class NoResizes {
  observe() {}
  disconnect() {}
}

beforeAll(() => {
  vi.stubGlobal("ResizeObserver", NoResizes);
  // Only the clock's hour is fixed (night); frames and tasks stay real.
  vi.useFakeTimers({ now: new Date(2026, 0, 10, 22, 0), toFake: ["Date"] });
});
afterAll(() => {
  vi.useRealTimers();
  vi.unstubAllGlobals();
});
afterEach(cleanup);

// Inside act: the room list the Study reads as it opens comes in meanwhile.
const afterFrame = () => act(() => new Promise<void>((resolve) => requestAnimationFrame(() => setTimeout(resolve, 0))));

function studyProps(calls: string[]): StudyWorkspaceProps {
  return {
    ...kSampleStudyProps,
    soundscapeId: "rain-against-glass",
    onSound: (on) => calls.push(`sound ${on}`),
    onSoundscape: (id) => calls.push(`soundscape ${id}`),
  };
}

describe("the Study's sound rule", () => {
  it("answers the night after the room's first frame: the hearth's soundscape, then sound on", async () => {
    const calls: string[] = [];
    render(<StudyWorkspace {...studyProps(calls)} />);
    expect(calls).toEqual([]);
    await afterFrame();
    expect(calls).toEqual(["soundscape quiet-hearth", "sound true"]);
  });

  it("does nothing for a Study taken down before that frame", async () => {
    const calls: string[] = [];
    render(<StudyWorkspace {...studyProps(calls)} />).unmount();
    await afterFrame();
    expect(calls).toEqual([]);
  });
});

function EditorProbe({ log }: { log: string[] }) {
  useEffect(() => {
    log.push(`mounted in ${document.querySelector(".study-sheet") === null ? "nothing" : "the sheet"}`);
    return () => void log.push("taken down");
  }, [log]);
  return null;
}

describe("warmStudyCode", () => {
  it("shows the given editor in the sheet, takes it down and leaves the page as it found it", async () => {
    const before = document.body.innerHTML;
    const log: string[] = [];
    warmStudyCode(<EditorProbe log={log} />);
    expect(log).toEqual(["mounted in the sheet", "taken down"]);
    expect(document.body.innerHTML).toBe(before);
    await afterFrame();
    expect(document.body.innerHTML).toBe(before);
  });
});
