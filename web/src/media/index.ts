// The media folder's public door: the image record, the native media commands and the
// single-picture imports.
export { ProjectRelativePath, mediaAssetSchema } from "./mediaAsset";
export type { MediaAsset, MediaAssets, MediaInspection } from "./mediaAsset";
export {
  deleteProjectMedia,
  importProjectImage,
  inspectProjectMedia,
  readProjectBinary,
  readProjectImagePng,
  regenerateProjectThumbnail,
  replaceProjectImage,
} from "./commands";
export type { ImportedImage } from "./commands";
export { importEmblem, importPaperTexture } from "./assetImports";
export type { ImportedIdentityImage, ImportedPaperTexture } from "./assetImports";
