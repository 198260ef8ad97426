// The story world's public door: so far the atlas's native map commands.
export { importAtlasMap, inspectAtlasMap } from "./atlasCommands";
export type { AtlasMapState, ImportedAtlasMap } from "./atlasCommands";
