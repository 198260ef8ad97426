// The native open and save dialogs of the dialog plugin.
import { invoke } from "./invoke";

export interface DialogFilter {
  readonly name: string;
  readonly extensions: readonly string[];
}

export interface OpenDialogOptions {
  readonly title?: string;
  readonly defaultPath?: string;
  readonly filters?: readonly DialogFilter[];
  readonly directory?: boolean;
  readonly multiple?: boolean;
}

export interface SaveDialogOptions {
  readonly title?: string;
  readonly defaultPath?: string;
  readonly filters?: readonly DialogFilter[];
}

// Keys left undefined are not sent: the window's message bridge does not carry
// undefined the way JSON drops it.
function definedOnly(options: object): Record<string, unknown> {
  return Object.fromEntries(Object.entries(options).filter(([, value]) => value !== undefined));
}

const isPathList = (value: unknown): value is string[] =>
  Array.isArray(value) && value.length > 0 && value.every((entry) => typeof entry === "string");

/**
 * Shows the native open dialog. `options` is frozen before the call. Resolves with
 * the chosen path, a non-empty list of paths when `multiple` is true, or null when
 * the user cancelled; an answer of any other shape counts as nothing chosen (null).
 * Rejects with the plugin's error text.
 */
export function showOpenDialog(options: OpenDialogOptions & { multiple: true }): Promise<string[] | null>;
export function showOpenDialog(options: OpenDialogOptions & { multiple?: false }): Promise<string | null>;
export function showOpenDialog(options: OpenDialogOptions): Promise<string | string[] | null>;
export async function showOpenDialog(options: OpenDialogOptions): Promise<string | string[] | null> {
  Object.freeze(options);
  const result = await invoke("plugin:dialog|open", { options: definedOnly(options) });
  if (options.multiple === true) return isPathList(result) ? result : null;
  return typeof result === "string" ? result : null;
}

/**
 * Shows the native save dialog. `options` is frozen before the call. Resolves with
 * the chosen path, or null when the user cancelled or the answer is not a path.
 * Rejects with the plugin's error text.
 */
export async function showSaveDialog(options: SaveDialogOptions): Promise<string | null> {
  Object.freeze(options);
  const result = await invoke("plugin:dialog|save", { options: definedOnly(options) });
  return typeof result === "string" ? result : null;
}
