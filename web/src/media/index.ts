// The media folder's public door: the image record and the native media commands.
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
