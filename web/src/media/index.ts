// The media folder's public door: the image record, the media index, the scene links and
// usages, what the library lists, and the native media commands.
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
export { attachMediaToScene, detachMediaFromScene, moveSceneMedia, setScenePrimaryMedia } from "./sceneLinks";
export type { MediaLinked, MediaLinks } from "./sceneLinks";
export { deletionQuestion, isMediaUsageType, kMediaUsageTypes, sceneMediaUsages, unusedMediaIds, usageSummary } from "./usages";
export type { MediaUsage, MediaUsageType } from "./usages";
export {
  assetName,
  filterLibrary,
  kAllTags,
  kMediaSorts,
  kMediaStatusFilters,
  libraryTags,
  sortLibrary,
} from "./libraryView";
export type { LibraryFilter, MediaSort, MediaStatusFilter } from "./libraryView";
export { fitZoom, kZoomMax, kZoomMin, kZoomStep, zoomIn, zoomLabel, zoomOut } from "./previewZoom";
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
// The views, the import's status and the file dialogs.
export { ProjectImage } from "./ProjectImage";
export { ImagePreview } from "./ImagePreview";
export { SceneImagesPanel } from "./SceneImagesPanel";
export type { SceneImageActions } from "./SceneImagesPanel";
export { MediaLibrary } from "./MediaLibrary";
export type { MediaLibraryProps } from "./MediaLibrary";
export { MediaMaintenanceNotice, unindexedCountLine } from "./MediaMaintenanceNotice";
export { ImportStatusLine } from "./ImportStatusLine";
export { kImportStatuses, useMediaImportStore } from "./importStore";
export type { ImportStatus, MediaImportState } from "./importStore";
export { chooseImageFiles, chooseReplacementImage } from "./fileDialogs";
