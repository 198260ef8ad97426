// A project file's bytes, read whole through the native media read.
import { readProjectBinary as readProjectBase64 } from "../media";

export type ReadProjectBinary = (root: string, relativePath: string) => Promise<Uint8Array>;

/** Decodes standard base64 text into bytes. */
export function bytesFromBase64(text: string): Uint8Array {
  const binary = atob(text);
  const bytes = new Uint8Array(binary.length);
  for (let index = 0; index < binary.length; index++) bytes[index] = binary.charCodeAt(index);
  return bytes;
}

/** The bytes of a project file. Rejects with the read's text ("Could not read project asset …"). */
export const readProjectBinary: ReadProjectBinary = async (root, relativePath) =>
  bytesFromBase64(await readProjectBase64(root, relativePath));
