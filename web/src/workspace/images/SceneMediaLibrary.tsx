// The library opened for the active scene: attaching and removing change that scene.
import { useProjectStore } from "../../project";
import { attachToActiveScene, detachFromActiveScene, importImagesToScene } from "./imageActions";
import { ProjectMediaLibrary } from "./ProjectMediaLibrary";

const kNone: readonly string[] = [];
const onImport = () => void importImagesToScene();

export function SceneMediaLibrary() {
  const attachedIds = useProjectStore((state) => {
    const id = state.graph?.session.activeSceneId;
    return (id === undefined ? undefined : state.graph?.scenes.get(id)?.media.mediaIds) ?? kNone;
  });
  return (
    <ProjectMediaLibrary
      attachedIds={attachedIds}
      onImport={onImport}
      onAttach={attachToActiveScene}
      onDetach={detachFromActiveScene}
    />
  );
}
