// The page's view of the host's command bridge. The host injects a script that
// defines window.__VELLUMWICK__ before the page's own module runs; this file only
// names its shape and finds it.

/** Arguments of a command: an object with camelCase keys, or raw bytes. */
export type InvokeArgs = Record<string, unknown> | ArrayBuffer | ArrayBufferView;

/** What the host's bridge script puts on the window. */
export interface VellumwickBridge {
  readonly transport: string;
  /** Resolves with the command's JSON result; rejects with the bare error value. */
  invoke(name: string, args?: InvokeArgs): Promise<unknown>;
  /**
   * Calls one of the program's own commands once with each argument object, in one
   * message; resolves with each call's outcome in order (the result, or the bare
   * error value) and never rejects.
   */
  invokeEach(name: string, argsList: ReadonlyArray<Record<string, unknown>>): Promise<BridgeOutcome[]>;
  /** The file protocol's address of an absolute file path. */
  fileAddress(path: string): string;
  /**
   * Registers what the host asks before the window closes: the handler resolves true
   * when the window may close, false to keep it open. Replaces an earlier handler;
   * null removes it. Hosts older than the close request lack it.
   */
  setCloseHandler?(handler: CloseHandler | null): void;
}

/** One call's answer in `invokeEach`: its result, or its failure as the host gave it. */
export type BridgeOutcome = { ok: boolean; value: unknown };

/** Asked when the window is about to close: true lets it close, false keeps it open. */
export type CloseHandler = () => Promise<boolean>;

declare global {
  interface Window {
    __VELLUMWICK__?: VellumwickBridge;
  }
}

/** The text with which every call fails when the page runs without the host. */
export const kNoBridge = "Command bridge is not available";

/** The injected bridge, or null when the page runs outside the host. */
export function findBridge(): VellumwickBridge | null {
  return window.__VELLUMWICK__ ?? null;
}
