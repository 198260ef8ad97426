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
