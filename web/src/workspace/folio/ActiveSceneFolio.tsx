// The folio of the active scene, wired to the folio's tab and the project store. It
// selects only the fields it shows, so that typing in the scene passes it by.
import { memo } from "react";
import { useShallow } from "zustand/react/shallow";
import { useProjectStore, type Scene } from "../../project";
import { useWorkspaceStore } from "../openBook";
import { useFolioStore } from "./folioStore";
import type { FolioScene } from "./folioScene";
import { SceneFolio } from "./SceneFolio";

function folioFields(scene: Scene | undefined): FolioScene | null {
  if (scene === undefined) return null;
  const { id, title, synopsis, status, tags, notes } = scene;
  return { id, title, synopsis, status, tags, notes };
}

export const ActiveSceneFolio = memo(function ActiveSceneFolio({ sceneId }: { sceneId: string }) {
  const tab = useFolioStore((state) => state.folioTab);
  const setTab = useFolioStore((state) => state.setFolioTab);
  const updateScene = useProjectStore((state) => state.updateScene);
  const scene = useProjectStore(useShallow((state) => folioFields(state.graph?.scenes.get(sceneId))));
  // The figures of the last published pagination; 0 until the first.
  const pageCount = useWorkspaceStore((state) => state.paginationDiagnostics.pageCount);
  const spreadCount = useWorkspaceStore((state) => state.paginationDiagnostics.spreadCount);
  if (scene === null) return null;
  return (
    <SceneFolio scene={scene} tab={tab} onTab={setTab} pageCount={pageCount} spreadCount={spreadCount} onPatch={(patch) => updateScene(sceneId, patch)} />
  );
});
