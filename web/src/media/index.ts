// The media folder's public door: the image record, the media index and the native media commands.
export { ProjectRelativePath, mediaAssetSchema } from "./mediaAsset";
export type { MediaAsset, MediaAssets, MediaInspection } from "./mediaAsset";
export {
  assetOf,
  emptyMediaIndex,
  kMediaIndexPath,
  mediaIndexSchema,
  orderedAssets,
  withAsset,
  withoutAsset,
  withReplacedAsset,
} from "./mediaIndex";
export type { MediaIndex } from "./mediaIndex";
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
