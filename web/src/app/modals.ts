// The page's three modal dialogs: confirmations and notices are native message
// boxes of the dialog plugin; the prompt is the web view's own.
import { invoke } from "./invoke";

export type MessageKind = "info" | "warning" | "error";

export interface ConfirmOptions {
  readonly title?: string;
  readonly kind?: MessageKind;
}

/**
 * Asks a yes/no question in a native modal box. Resolves with true only when the
 * user chose yes; no, closing the box, or an answer that is not `true` give false,
 * and the caller must then cancel its action. Rejects with the plugin's error text
 * when the box cannot be shown.
 */
export async function confirm(message: string, options: ConfirmOptions = {}): Promise<boolean> {
  // Without a title of its own the box carries the product's name.
  const answer = await invoke("plugin:dialog|message", {
    message,
    ...(options.title === undefined ? {} : { title: options.title }),
    kind: options.kind ?? "warning",
    buttons: "YesNo",
  });
  return answer === true;
}

/**
 * Shows a notice in a native modal box. Callers do not wait for it; the promise
 * settles when the box is dismissed and never rejects, because a notice that
 * could not be shown has nobody left to tell.
 */
export function alert(message: string): Promise<void> {
  return invoke("plugin:dialog|message", { message, kind: "info", buttons: "Ok" }).then(
    () => undefined,
    () => undefined,
  );
}

/**
 * Asks for one line of text with the web view's own modal prompt, prefilled with
 * `defaultText` where given. Returns the entered text, or null when cancelled.
 */
export function prompt(label: string, defaultText?: string): string | null {
  return window.prompt(label, defaultText);
}
