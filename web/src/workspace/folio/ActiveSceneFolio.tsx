// The folio of the active scene, wired to the folio's tab and the project store.
import { useProjectStore, type Scene } from "../../project";
import { useFolioStore } from "./folioStore";
import { SceneFolio } from "./SceneFolio";

// Until pagination publishes its spreads the Open Book has none.
const kNoSpreads = { pageCount: 0, spreadCount: 0 };

export function ActiveSceneFolio({ scene }: { scene: Scene }) {
  const tab = useFolioStore((state) => state.folioTab);
  const setTab = useFolioStore((state) => state.setFolioTab);
  const updateScene = useProjectStore((state) => state.updateScene);
  return (
    <SceneFolio
      scene={scene}
      tab={tab}
      onTab={setTab}
      {...kNoSpreads}
      onPatch={(patch) => updateScene(scene.id, patch)}
    />
  );
}
