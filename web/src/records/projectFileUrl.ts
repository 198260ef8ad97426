// Page addresses of files inside a project.
import { fileProtocolAddress } from "../app";

/**
 * The file-protocol address of `relativePath` inside the project folder `root`,
 * joined with "/" (a backslash is an ordinary character in a file name here). The
 * empty text when there is no path. Checks nothing: the native side's path rules
 * apply only to commands.
 */
export function projectFileUrl(root: string, relativePath: string | null | undefined): string {
  if (!relativePath) return "";
  return fileProtocolAddress(root + "/" + relativePath);
}
