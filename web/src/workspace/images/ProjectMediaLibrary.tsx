// The library dialog over the open project, with what every setting shares: the index,
// the unused and missing images, closing and deleting. Each setting gives what
// attaching, removing and importing mean for it, and which usages it shows.
import { useMemo } from "react";
import { useShallow } from "zustand/react/shallow";
import { MediaLibrary, unusedMediaIds, type MediaLibraryProps } from "../../media";
import { useProjectStore } from "../../project";
import { deleteMediaAsset } from "./imageDeletion";
import { useImagesStore } from "./imagesStore";
import { libraryUsages } from "./mediaUsages";

export type LibrarySettingProps = Pick<MediaLibraryProps, "attachedIds" | "onImport" | "onAttach" | "onDetach"> &
  Partial<Pick<MediaLibraryProps, "usagesOf">>;

const onDelete = (asset: Parameters<MediaLibraryProps["onDelete"]>[0]) => void deleteMediaAsset(asset);

export function ProjectMediaLibrary(setting: LibrarySettingProps) {
  const graph = useProjectStore((state) => state.graph);
  const missingIds = useImagesStore(useShallow((state) => state.missingIds));
  const closeLibrary = useImagesStore((state) => state.closeLibrary);
  const index = graph?.media;
  const scenes = graph?.scenes;
  const unusedIds = useMemo(() => (index && scenes ? unusedMediaIds(index, scenes.values()) : []), [index, scenes]);
  if (graph === null || index === undefined) return null;
  return (
    <MediaLibrary
      root={graph.root}
      index={index}
      unusedIds={unusedIds}
      missingIds={missingIds}
      usagesOf={setting.usagesOf ?? ((id) => libraryUsages(graph, id))}
      onClose={closeLibrary}
      onDelete={onDelete}
      attachedIds={setting.attachedIds}
      onImport={setting.onImport}
      onAttach={setting.onAttach}
      onDetach={setting.onDetach}
    />
  );
}
