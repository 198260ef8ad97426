// The workspace's right-hand panel: the active scene's metadata and notes, and the
// tabs of its images, world links and book layout.
import type { Scene } from "../../project";
import { ActiveSceneImages } from "../images";
import { SceneWorldLinksPanel } from "../world";
import { BookStats } from "./BookStats";
import type { FolioScene } from "./folioScene";
import type { FolioTab } from "./folioStore";
import { FolioTabs } from "./FolioTabs";
import { SceneDetails } from "./SceneDetails";
import { SceneNotes } from "./SceneNotes";
import "./folio.css";

type Props = {
  scene: FolioScene;
  tab: FolioTab;
  onTab(tab: FolioTab): void;
  /** The Open Book's last page number and spread count. */
  pageCount: number;
  spreadCount: number;
  onPatch(patch: Partial<Scene>): void;
};

export function SceneFolio({ scene, tab, onTab, pageCount, spreadCount, onPatch }: Props) {
  return (
    <div className="folio">
      <FolioTabs tab={tab} onTab={onTab} />
      {tab === "details" && <SceneDetails key={scene.id} scene={scene} onPatch={onPatch} />}
      {tab === "notes" && <SceneNotes scene={scene} onPatch={onPatch} />}
      {tab === "images" && <ActiveSceneImages sceneId={scene.id} />}
      {tab === "world" && <SceneWorldLinksPanel sceneId={scene.id} />}
      {tab === "book" && <BookStats pageCount={pageCount} spreadCount={spreadCount} />}
    </div>
  );
}
