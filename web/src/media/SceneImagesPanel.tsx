// The folio's images tab: the active scene's images, the selected one large, its
// actions and its description.
import { useState, type KeyboardEvent } from "react";
import { assetName } from "./libraryView";
import type { MediaAsset } from "./mediaAsset";
import { assetOf, type MediaIndex } from "./mediaIndex";
import { MediaMetadataForm } from "./MediaMetadataForm";
import { ProjectImage } from "./ProjectImage";
import type { MediaLinks } from "./sceneLinks";
import "./media.css";

export interface SceneImageActions {
  onImport(): void;
  onAttachExisting(): void;
  onMove(id: string, step: -1 | 1): void;
  onSetPrimary(id: string): void;
  /** Opens the preview over `assets` at `index`. */
  onPreview(assets: readonly MediaAsset[], index: number): void;
  onRemove(id: string): void;
  onLocateReplacement(asset: MediaAsset): void;
  onRegenerateThumbnail(asset: MediaAsset): void;
  onUpdateAsset(asset: MediaAsset): void;
}

type Props = SceneImageActions & {
  root: string;
  index: MediaIndex;
  links: MediaLinks;
  missingIds: ReadonlySet<string>;
};

export function SceneImagesPanel({ root, index, links, missingIds, ...actions }: Props) {
  const images = links.mediaIds.flatMap((id) => assetOf(index, id) ?? []);
  const [chosenId, setChosenId] = useState<string | undefined>(undefined);
  // The selection starts at the primary image, else the first, and goes back there when
  // the chosen image leaves the scene.
  const selected =
    images.find((asset) => asset.id === chosenId) ?? images.find((asset) => asset.id === links.primaryMediaId) ?? images[0];
  const position = selected === undefined ? -1 : images.indexOf(selected);

  const onKeyDown = (event: KeyboardEvent) => {
    const next = event.key === "ArrowRight" ? position + 1 : event.key === "ArrowLeft" ? position - 1 : null;
    if (event.key === "Enter" && selected !== undefined) actions.onPreview(images, position);
    else if (next !== null && next >= 0 && next < images.length) setChosenId(images[next]!.id);
    else return;
    event.preventDefault();
  };

  return (
    <section className="folio-images">
      {selected === undefined ? (
        <div className="folio-images-empty">
          <p>No images attached to this scene.</p>
          <p className="folio-remark">Import artwork, references, maps or visual notes.</p>
        </div>
      ) : (
        <>
          <div className="primary-media">
            {missingIds.has(selected.id) ? (
              <div className="missing-image">Missing Image</div>
            ) : (
              <ProjectImage root={root} asset={selected} thumbnail />
            )}
          </div>
          <div className="media-thumbs" role="listbox" aria-label="Scene images" onKeyDown={onKeyDown}>
            {images.map((asset, at) => {
              const primary = asset.id === links.primaryMediaId;
              return (
                <button
                  key={asset.id}
                  type="button"
                  className={asset === selected ? "selected" : undefined}
                  aria-label={primary ? `${assetName(asset)}, primary image` : assetName(asset)}
                  onClick={() => setChosenId(asset.id)}
                  onDoubleClick={() => actions.onPreview(images, at)}
                >
                  <ProjectImage root={root} asset={asset} thumbnail alt="" />
                  {primary && <span className="media-badge">Primary</span>}
                </button>
              );
            })}
          </div>
        </>
      )}
      <div className="media-actions">
        <button type="button" onClick={actions.onImport}>Import Image</button>
        <button type="button" onClick={actions.onAttachExisting}>Attach Existing</button>
        {selected !== undefined && (
          <>
            <button type="button" onClick={() => actions.onMove(selected.id, -1)}>Move Left</button>
            <button type="button" onClick={() => actions.onMove(selected.id, 1)}>Move Right</button>
            <button type="button" onClick={() => actions.onSetPrimary(selected.id)}>Set as Primary</button>
            <button type="button" onClick={() => actions.onPreview(images, position)}>Open Full Preview</button>
            <button type="button" onClick={() => actions.onRemove(selected.id)}>Remove from Scene</button>
            {missingIds.has(selected.id) ? (
              <button type="button" onClick={() => actions.onLocateReplacement(selected)}>Locate Replacement</button>
            ) : (
              <button type="button" onClick={() => actions.onRegenerateThumbnail(selected)}>Regenerate Thumbnail</button>
            )}
          </>
        )}
      </div>
      {selected !== undefined && <MediaMetadataForm key={selected.id} asset={selected} onChange={actions.onUpdateAsset} />}
    </section>
  );
}
