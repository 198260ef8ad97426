// The folio's images tab for the active scene, wired to the project store and the flows.
import { useMemo } from "react";
import { useShallow } from "zustand/react/shallow";
import { SceneImagesPanel, type SceneImageActions } from "../../media";
import { useProjectStore } from "../../project";
import {
  detachFromActiveScene,
  importImagesToScene,
  moveActiveSceneImage,
  regenerateThumbnail,
  replaceImage,
  setActiveScenePrimary,
  updateAsset,
} from "./imageActions";
import { useImagesStore } from "./imagesStore";


const kActions: SceneImageActions = {
  onImport: () => void importImagesToScene(),
  onAttachExisting: () => useImagesStore.getState().openLibrary("scene"),
  onMove: moveActiveSceneImage,
  onSetPrimary: setActiveScenePrimary,
  onPreview: (assets, index) => useImagesStore.getState().openPreview(assets, index),
  onRemove: detachFromActiveScene,
  onLocateReplacement: (asset) => void replaceImage(asset),
  onRegenerateThumbnail: (asset) => void regenerateThumbnail(asset),
  onUpdateAsset: updateAsset,
};

export function ActiveSceneImages({ sceneId }: { sceneId: string }) {
  const root = useProjectStore((state) => state.graph?.root);
  const index = useProjectStore((state) => state.graph?.media);
  const links = useProjectStore((state) => state.graph?.scenes.get(sceneId)?.media);
  const missingList = useImagesStore(useShallow((state) => state.missingIds));
  const missingIds = useMemo(() => new Set(missingList), [missingList]);
  if (root === undefined || index === undefined || links === undefined) return null;
  return <SceneImagesPanel key={sceneId} root={root} index={index} links={links} missingIds={missingIds} {...kActions} />;
}
