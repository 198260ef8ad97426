// The library dialog: every listed image of the project with its usages, searched,
// filtered and sorted, and the ways to attach, remove, import and delete images. What
// attaching means belongs to the setting it was opened in (a scene, a book placement,
// a world record); the dialog only hands the ids on.
import { useMemo, useState } from "react";
import { ImagePreview } from "./ImagePreview";
import {
  assetName,
  filterLibrary,
  kAllTags,
  kMediaSorts,
  kMediaStatusFilters,
  libraryTags,
  sortLibrary,
  type MediaSort,
  type MediaStatusFilter,
} from "./libraryView";
import type { MediaAsset } from "./mediaAsset";
import type { MediaIndex } from "./mediaIndex";
import { ProjectImage } from "./ProjectImage";
import { usageSummary, type MediaUsage } from "./usages";
import "./media.css";

export interface MediaLibraryProps {
  root: string;
  index: MediaIndex;
  /** The ids the setting holds now (the active scene's, the placement's, the record's). */
  attachedIds: readonly string[];
  unusedIds: readonly string[];
  missingIds: readonly string[];
  usagesOf(id: string): MediaUsage[];
  onClose(): void;
  onImport(): void;
  /** The ids to attach, in the order they were ticked. */
  onAttach(ids: string[]): void;
  onDetach(id: string): void;
  onDelete(asset: MediaAsset): void;
}

const dimensions = (asset: MediaAsset) => `${asset.width ?? "?"} × ${asset.height ?? "?"}`;

export function MediaLibrary(props: MediaLibraryProps) {
  const { root, index, attachedIds } = props;
  const [search, setSearch] = useState("");
  const [tag, setTag] = useState(kAllTags);
  const [status, setStatus] = useState<MediaStatusFilter>("All images");
  const [sort, setSort] = useState<MediaSort>("Newest");
  const [ticked, setTicked] = useState<string[]>([]);
  const [preview, setPreview] = useState<{ assets: MediaAsset[]; index: number } | null>(null);

  const unused = useMemo(() => new Set(props.unusedIds), [props.unusedIds]);
  const missing = useMemo(() => new Set(props.missingIds), [props.missingIds]);
  const tags = useMemo(() => libraryTags(index), [index]);
  const shown = useMemo(
    () => sortLibrary(filterLibrary(index, { search, tag, status }, unused, missing), sort),
    [index, search, tag, status, unused, missing, sort],
  );

  const tick = (id: string, on: boolean) =>
    setTicked((current) => (on ? [...current.filter((held) => held !== id), id] : current.filter((held) => held !== id)));
  const attachTicked = () => {
    props.onAttach(ticked);
    setTicked([]);
  };

  return (
    <div className="media-library" role="dialog" aria-modal="true" aria-label="Project media library">
      <header className="media-library-header">
        <h2>Project Media</h2>
        <input
          type="search"
          aria-label="Search media"
          placeholder="Search title or filename"
          value={search}
          onChange={(event) => setSearch(event.target.value)}
        />
        <select aria-label="Filter by tag" value={tag} onChange={(event) => setTag(event.target.value)}>
          <option value={kAllTags}>{kAllTags}</option>
          {tags.map((name) => (
            <option key={name} value={name}>
              {name}
            </option>
          ))}
        </select>
        <select
          aria-label="Media status filter"
          value={status}
          onChange={(event) => setStatus(event.target.value as MediaStatusFilter)}
        >
          {kMediaStatusFilters.map((name) => (
            <option key={name}>{name}</option>
          ))}
        </select>
        <select aria-label="Sort media" value={sort} onChange={(event) => setSort(event.target.value as MediaSort)}>
          {kMediaSorts.map((name) => (
            <option key={name}>{name}</option>
          ))}
        </select>
        <button type="button" onClick={props.onImport}>Import Image</button>
        <button type="button" disabled={ticked.length === 0} onClick={attachTicked}>
          Attach Selected ({ticked.length})
        </button>
        <button type="button" onClick={props.onClose}>Close</button>
      </header>
      <ul className="library-grid">
        {shown.map((asset, at) => {
          const name = assetName(asset);
          const isMissing = missing.has(asset.id);
          return (
            <li key={asset.id} className={isMissing ? "media-card missing-asset" : "media-card"}>
              <label className="media-card-select">
                <input
                  type="checkbox"
                  checked={ticked.includes(asset.id)}
                  onChange={(event) => tick(asset.id, event.target.checked)}
                />
                Select
              </label>
              {isMissing ? (
                <div className="missing-image">Missing Image</div>
              ) : (
                <button type="button" className="media-card-preview" aria-label={`Preview ${name}`} onClick={() => setPreview({ assets: shown, index: at })}>
                  <ProjectImage root={root} asset={asset} thumbnail alt="" />
                </button>
              )}
              <strong className="media-card-title" title={asset.originalFilename}>
                {name}
              </strong>
              <span className="media-card-size">
                {dimensions(asset)}
                {unused.has(asset.id) ? " · Unused" : ""}
              </span>
              <span className="media-card-usages">{usageSummary(props.usagesOf(asset.id))}</span>
              {attachedIds.includes(asset.id) ? (
                <button type="button" onClick={() => props.onDetach(asset.id)}>Remove from current scene</button>
              ) : (
                <button type="button" onClick={() => props.onAttach([asset.id])}>Attach to current scene</button>
              )}
              <button type="button" onClick={() => props.onDelete(asset)}>Delete from Project</button>
            </li>
          );
        })}
      </ul>
      {preview !== null && (
        <ImagePreview root={root} assets={preview.assets} startIndex={preview.index} onClose={() => setPreview(null)} />
      )}
    </div>
  );
}
