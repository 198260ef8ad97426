// The scene folio's world tab: the active scene's linked records by type, each with
// a way to open and to remove it, and ways to link an existing or a new record.
import { useShallow } from "zustand/react/shallow";
import { assetOf, ProjectImage } from "../../media";
import { useProjectStore } from "../../project";
import { kWorldTypes, sceneWorldListKeys, type WorldType } from "../../world";
import { ChoiceSelect } from "./ChoiceSelect";
import { createWorldRecord, linkWorldRecordToScene, openWorldRecord, unlinkWorldRecordFromScene } from "./worldActions";

function TypeSection({ sceneId, type }: { sceneId: string; type: WorldType }) {
  const key = sceneWorldListKeys[type];
  const linked = useProjectStore(useShallow((state) => state.graph?.scenes.get(sceneId)?.world[key] ?? []));
  const index = useProjectStore((state) => state.graph?.worldIndex);
  const media = useProjectStore((state) => state.graph?.media);
  const root = useProjectStore((state) => state.graph?.root);
  if (index === undefined || media === undefined || root === undefined) return null;
  const imageOf = (id: string) => {
    const primaryId = Object.hasOwn(index.summaries, id) ? index.summaries[id]!.primaryMediaId : undefined;
    return primaryId === undefined ? undefined : assetOf(media, primaryId);
  };
  const nameOf = (id: string) => (Object.hasOwn(index.summaries, id) ? index.summaries[id]!.name : undefined);
  const choices = index.entityOrder[type].filter((id) => !linked.includes(id)).map((id) => ({ value: id, text: nameOf(id) ?? id }));
  return (
    <details open className="scene-world-section">
      <summary>{`${type}s`}</summary>
      <ul>
        {linked.map((id) => {
          const name = nameOf(id);
          const image = imageOf(id);
          return (
            <li key={id} className="scene-world-card">
              {image !== undefined && <ProjectImage root={root} asset={image} thumbnail className="scene-world-thumbnail" />}
              {name === undefined ? (
                <span className="scene-world-missing" title={id}>
                  Missing record
                </span>
              ) : (
                <button type="button" onClick={() => void openWorldRecord(id)}>
                  {name}
                </button>
              )}
              <button type="button" onClick={() => unlinkWorldRecordFromScene(type, id)}>
                Remove
              </button>
            </li>
          );
        })}
      </ul>
      <ChoiceSelect label="Link existing" options={choices} onChoose={(id) => linkWorldRecordToScene(type, id)} />
      <button type="button" onClick={() => void createWorldRecord(type, true)}>
        Create and Link
      </button>
    </details>
  );
}

export function SceneWorldLinksPanel({ sceneId }: { sceneId: string }) {
  return (
    <div className="scene-world-links">
      {kWorldTypes.map((type) => (
        <TypeSection key={type} sceneId={sceneId} type={type} />
      ))}
    </div>
  );
}
