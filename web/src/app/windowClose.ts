// The window's close request: the host asks the page before the window closes.
import { findBridge, type CloseHandler } from "./bridge";

/**
 * Makes `handler` decide whether the window may close when the user or the window
 * manager asks to close it; null removes it (the window then closes at once).
 * Nothing happens where the host offers no close request (outside the host).
 */
export function setWindowCloseHandler(handler: CloseHandler | null): void {
  findBridge()?.setCloseHandler?.(handler);
}
