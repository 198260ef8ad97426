// The selected record's folio: its images, the scenes and records it links to, and
// its dates.
import { assetOf, ProjectImage } from "../../media";
import type { ProjectGraph } from "../../project";
import type { WorldEntity } from "../../world";
import { ChoiceSelect } from "./ChoiceSelect";
import {
  linkSceneToSelectedRecord,
  linkSelectedRecordTo,
  openLinkedScene,
  openWorldRecord,
  unlinkSceneFromSelectedRecord,
  unlinkSelectedRecordFrom,
} from "./worldActions";
import { detachImageFromWorldRecord, makeWorldRecordImagePrimary, openWorldRecordImages } from "./worldImageActions";

type Props = { entity: WorldEntity; graph: ProjectGraph };

const localDate = (timestamp: string) => new Date(timestamp).toLocaleDateString();

export function EntityFolio({ entity, graph }: Props) {
  const { summaries } = graph.worldIndex;
  const linkedScenes = new Set(entity.links.sceneIds);
  const linkedRecords = new Set(entity.links.entities.map((link) => link.targetEntityId));
  const sceneChoices = [...graph.scenes.values()]
    .filter((scene) => !linkedScenes.has(scene.id))
    .map((scene) => ({ value: scene.id, text: scene.title }));
  const recordChoices = Object.values(summaries)
    .filter((summary) => summary.id !== entity.id && !linkedRecords.has(summary.id))
    .map((summary) => ({ value: summary.id, text: summary.name }));

  const primary = entity.media.primaryMediaId === undefined ? undefined : assetOf(graph.media, entity.media.primaryMediaId);
  const images = entity.media.mediaIds.flatMap((id) => {
    const asset = assetOf(graph.media, id);
    return asset === undefined ? [] : [asset];
  });

  return (
    <aside className="entity-folio">
      <h2>Entity Folio</h2>
      {primary !== undefined && <ProjectImage root={graph.root} asset={primary} thumbnail className="entity-folio-primary" />}
      <button type="button" onClick={() => openWorldRecordImages()}>
        Attach Existing Image
      </button>
      {images.length > 0 && (
        <ul className="entity-folio-images">
          {images.map((asset) => (
            <li key={asset.id}>
              <ProjectImage root={graph.root} asset={asset} thumbnail />
              <button type="button" aria-pressed={asset.id === entity.media.primaryMediaId} onClick={() => makeWorldRecordImagePrimary(asset.id)}>
                Primary
              </button>
              <button type="button" onClick={() => detachImageFromWorldRecord(asset.id)}>
                Remove
              </button>
            </li>
          ))}
        </ul>
      )}
      <section className="entity-folio-section">
        <h3>Linked scenes</h3>
        <ul>
          {entity.links.sceneIds.map((sceneId) => {
            const scene = graph.scenes.get(sceneId);
            return (
              <li key={sceneId}>
                {scene === undefined ? (
                  <span className="entity-folio-missing">Missing scene · {sceneId}</span>
                ) : (
                  <button type="button" onClick={() => void openLinkedScene(sceneId)}>
                    {scene.title}
                  </button>
                )}
                <button type="button" onClick={() => unlinkSceneFromSelectedRecord(sceneId)}>
                  Remove
                </button>
              </li>
            );
          })}
        </ul>
        <ChoiceSelect label="Attach Existing Scene" options={sceneChoices} onChoose={linkSceneToSelectedRecord} />
      </section>
      <section className="entity-folio-section">
        <h3>Related entities</h3>
        <ul>
          {entity.links.entities.map((link, position) => {
            const target = Object.hasOwn(summaries, link.targetEntityId) ? summaries[link.targetEntityId] : undefined;
            return (
              <li key={`${position}:${link.targetEntityId}`}>
                {target === undefined ? (
                  <span className="entity-folio-missing" title={link.targetEntityId}>
                    Missing record
                  </span>
                ) : (
                  <button type="button" onClick={() => void openWorldRecord(target.id)}>
                    {target.name}
                  </button>
                )}
                {link.relationship !== undefined && <small>{link.relationship}</small>}
                <button type="button" onClick={() => unlinkSelectedRecordFrom(link.targetEntityId)}>
                  Remove
                </button>
              </li>
            );
          })}
        </ul>
        <ChoiceSelect label="Link record" options={recordChoices} onChoose={linkSelectedRecordTo} />
      </section>
      <dl className="entity-folio-dates">
        <dt>Created</dt>
        <dd>{localDate(entity.createdAt)}</dd>
        <dt>Updated</dt>
        <dd>{localDate(entity.updatedAt)}</dd>
      </dl>
    </aside>
  );
}
