// Typed wrappers of the atlas's two native commands on map pictures.
import { invoke } from "../app";

/** What `import_atlas_map` answers: the copy's project path, its name as picked, its size. */
export type ImportedAtlasMap = {
  relativePath: string;
  originalFilename: string;
  width: number;
  height: number;
  byteSize: number;
};

/** Whether a map's picture is there and whole. */
export type AtlasMapState = "ok" | "missing" | "corrupt";

/**
 * Copies the picture at `sourcePath` into assets/maps/ of the project at `root`.
 * Rejects with the command's text.
 */
export function importAtlasMap(root: string, sourcePath: string): Promise<ImportedAtlasMap> {
  return invoke<ImportedAtlasMap>("import_atlas_map", { root, sourcePath });
}

/**
 * Checks the map picture at `relativePath`; writes nothing. Resolves with the command's
 * answer as given (a caller treats anything but "ok" and "missing" as corrupt); rejects
 * with the command's text.
 */
export function inspectAtlasMap(root: string, relativePath: string): Promise<AtlasMapState> {
  return invoke<AtlasMapState>("inspect_atlas_map", { root, relativePath });
}
