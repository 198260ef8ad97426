// Saving a file outside the project, where the user chose: the page's one way to do it,
// through the guarded native export write.
import { invoke } from "./invoke";

// Bytes turned into text per call of String.fromCharCode: small enough for any engine's
// argument limit.
const kSliceBytes = 32_768;

/** `bytes` in standard base64 with "=" padding. */
export function bytesToBase64(bytes: Uint8Array): string {
  const slices: string[] = [];
  for (let at = 0; at < bytes.length; at += kSliceBytes) {
    slices.push(String.fromCharCode(...bytes.subarray(at, at + kSliceBytes)));
  }
  return btoa(slices.join(""));
}

/**
 * Writes `bytes` to the absolute file path `path` (missing folders are made, an existing
 * file is replaced whole) and resolves to the count written. Rejects with the command's
 * text, for example "Choose an export folder outside project data, without links or path
 * aliases" for a destination in a project, or "Export output is empty".
 */
export function writeExportBinary(path: string, bytes: Uint8Array): Promise<number> {
  return invoke<number>("write_export_binary", { destination: path, contentsBase64: bytesToBase64(bytes) });
}

/**
 * The path of `name` in `folder`: one trailing "/" of the folder dropped, then "/" and the
 * name. A backslash is an ordinary character in a name here, so it is kept.
 */
export function joinExportPath(folder: string, name: string): string {
  return `${folder.endsWith("/") ? folder.slice(0, -1) : folder}/${name}`;
}
