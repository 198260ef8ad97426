// Test-only door of app/: a recording stand-in for the host's bridge, so that
// tests of any folder can drive code that calls commands. Never imported by the page.
import type { InvokeArgs, VellumwickBridge } from "..";

export interface RecordedCall {
  readonly name: string;
  readonly args: InvokeArgs | undefined;
}

/** Answers one call: return the result, or throw (or reject) with the failure. */
export type FakeAnswer = (name: string, args: InvokeArgs | undefined) => unknown;

export interface FakeBridge {
  /** Every call so far, in order. */
  readonly calls: RecordedCall[];
  /** Takes the bridge off the window again. */
  remove(): void;
}

/**
 * Puts a fake bridge on window.__VELLUMWICK__ that records each call and answers
 * it with `answer`. File addresses are "fake-file://" and the encoded path.
 */
export function installFakeBridge(answer: FakeAnswer = () => null): FakeBridge {
  const calls: RecordedCall[] = [];
  const bridge: VellumwickBridge = {
    transport: "fake",
    invoke: async (name, args) => {
      calls.push({ name, args });
      return answer(name, args);
    },
    invokeEach: async (name, argsList) => {
      const outcomes = [];
      for (const args of argsList) {
        calls.push({ name, args });
        try {
          outcomes.push({ ok: true, value: await answer(name, args) });
        } catch (value) {
          outcomes.push({ ok: false, value });
        }
      }
      return outcomes;
    },
    fileAddress: (path) => "fake-file://" + encodeURIComponent(path),
  };
  Object.defineProperty(window, "__VELLUMWICK__", { value: bridge, configurable: true, writable: false });
  return {
    calls,
    remove: () => {
      delete window.__VELLUMWICK__;
    },
  };
}
