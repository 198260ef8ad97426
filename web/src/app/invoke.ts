// The page's only way to reach a native command or a framework plugin.
import { findBridge, kNoBridge, type InvokeArgs } from "./bridge";
import { errorText } from "./errorText";

/**
 * Calls the command `name` with `args` (omit them for a command called without an
 * argument object). Resolves with the command's JSON result (null for a command
 * without one). Rejects with the failure's text as a plain string, never an Error,
 * so that the rejection is exactly the command body's text; without the host's
 * bridge it rejects with "Command bridge is not available".
 */
export async function invoke<T = unknown>(name: string, args?: InvokeArgs): Promise<T> {
  const bridge = findBridge();
  if (bridge === null) throw kNoBridge;
  try {
    return (await bridge.invoke(name, args)) as T;
  } catch (failure) {
    throw errorText(failure);
  }
}

/** One call's outcome in `invokeEach`: its result, or the failure's text. */
export type Settled<T> = { ok: true; value: T } | { ok: false; error: string };

/**
 * Calls the command `name` once with each of `argsList`, all in one message, which
 * the host still checks, orders and answers call by call as if each came alone.
 * Resolves with every call's outcome in order and never rejects: a long run of reads
 * then costs the page one promise instead of one each.
 */
export async function invokeEach<T = unknown>(
  name: string,
  argsList: ReadonlyArray<Record<string, unknown>>,
): Promise<Array<Settled<T>>> {
  const bridge = findBridge();
  if (bridge === null) return argsList.map(() => ({ ok: false, error: kNoBridge }));
  const outcomes = await bridge.invokeEach(name, argsList);
  return outcomes.map((outcome) =>
    outcome.ok ? { ok: true, value: outcome.value as T } : { ok: false, error: errorText(outcome.value) },
  );
}
