// The media library joined to the open project: the image flows, the inspection, the
// library dialogs, the images tab and the overlays.
export { ActiveSceneImages } from "./ActiveSceneImages";
export { MediaOverlays } from "./MediaOverlays";
export { ProjectMediaLibrary } from "./ProjectMediaLibrary";
export type { LibrarySettingProps } from "./ProjectMediaLibrary";
export { useImagesStore } from "./imagesStore";
export type { ImagesState, MediaLibrarySetting } from "./imagesStore";
export { useMediaInspection } from "./useMediaInspection";
export {
  attachToActiveScene,
  detachFromActiveScene,
  ignoreUnindexedFiles,
  importImageForPlacement,
  importImagesToScene,
  importSingleImage,
  moveActiveSceneImage,
  regenerateThumbnail,
  replaceImage,
  setActiveScenePrimary,
  updateAsset,
} from "./imageActions";
export { deleteMediaAsset } from "./imageDeletion";
export { deletionUsages, libraryUsages, worldRecordLibraryUsages } from "./mediaUsages";
