// The full-window preview of one image of a list, with zoom and the way to its neighbours.
import { useEffect, useState, type CSSProperties } from "react";
import { assetName } from "./libraryView";
import type { MediaAsset } from "./mediaAsset";
import { fitZoom, zoomIn, zoomLabel, zoomOut } from "./previewZoom";
import { ProjectImage } from "./ProjectImage";
import "./media.css";

type Props = { root: string; assets: readonly MediaAsset[]; startIndex: number; onClose(): void };

/** The size an unknown dimension is drawn at. */
const kUnknownSide = 500;

type View = { index: number; zoom: number };

/** The neighbour `step` away, at full size (another image always starts at 1); unchanged at either end. */
function stepped(view: View, step: -1 | 1, count: number): View {
  const index = view.index + step;
  return index < 0 || index >= count ? view : { index, zoom: 1 };
}

const dimension = (value: number | undefined) => (value === undefined ? "?" : String(value));

export function ImagePreview({ root, assets, startIndex, onClose }: Props) {
  const [view, setView] = useState({ index: startIndex, zoom: 1 });
  const asset = assets[view.index];
  const setZoom = (zoom: number) => setView((current) => ({ ...current, zoom }));

  const count = assets.length;
  useEffect(() => {
    const onKey = (event: KeyboardEvent) => {
      if (event.key === "Escape") onClose();
      else if (event.key === "ArrowRight") setView((current) => stepped(current, 1, count));
      else if (event.key === "ArrowLeft") setView((current) => stepped(current, -1, count));
      else return;
      event.preventDefault();
    };
    window.addEventListener("keydown", onKey);
    return () => window.removeEventListener("keydown", onKey);
  }, [count, onClose]);

  if (asset === undefined) return null;
  const { zoom } = view;
  const fit = () => setZoom(fitZoom(asset.width, asset.height, window.innerWidth, window.innerHeight));
  return (
    <div className="media-preview" role="dialog" aria-modal="true" aria-label="Image preview">
      <header className="media-preview-header">
        <h2>{assetName(asset)}</h2>
        <span>
          {dimension(asset.width)} × {dimension(asset.height)}
        </span>
        <div className="media-preview-zoom">
          <button type="button" onClick={fit}>Fit to Window</button>
          <button type="button" onClick={() => setZoom(1)}>Actual Size</button>
          <button type="button" onClick={() => setZoom(zoomOut(zoom))}>−</button>
          <output>{zoomLabel(zoom)}</output>
          <button type="button" onClick={() => setZoom(zoomIn(zoom))}>+</button>
          <button type="button" onClick={onClose}>Close</button>
        </div>
      </header>
      <div className="preview-canvas" aria-label="Scrollable image canvas" tabIndex={0}>
        <div
          className="preview-frame"
          style={
            {
              width: (asset.width ?? kUnknownSide) * zoom,
              height: (asset.height ?? kUnknownSide) * zoom,
              "--preview-zoom": zoom,
            } as CSSProperties
          }
        >
          <ProjectImage root={root} asset={asset} className="preview-image" />
        </div>
      </div>
      <footer className="media-preview-footer">
        <button type="button" disabled={view.index === 0} onClick={() => setView((current) => stepped(current, -1, count))}>
          Previous
        </button>
        <p>{asset.caption}</p>
        <button type="button" disabled={view.index === assets.length - 1} onClick={() => setView((current) => stepped(current, 1, count))}>
          Next
        </button>
      </footer>
    </div>
  );
}
