// Addresses of files outside the program (project and installed study files).
import { findBridge } from "./bridge";

/**
 * The address under which the host's file protocol serves the absolute file
 * `path`. Without the host there is no file protocol: the result is then the
 * empty text, which loads nothing.
 */
export function fileProtocolAddress(path: string): string {
  return findBridge()?.fileAddress(path) ?? "";
}
