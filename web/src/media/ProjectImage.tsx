// A library image on the page: by its thumbnail where the caller asks for one, falling
// back once to the original, and telling the caller when the original fails as well.
import { projectFileUrl } from "../records";
import { useState } from "react";
import type { MediaAsset } from "./mediaAsset";

type Props = {
  root: string;
  asset: MediaAsset;
  /** Show the thumbnail (lists, the images tab, the library); the original otherwise. */
  thumbnail?: boolean;
  className?: string;
  /** Alternative text; else the record's `altText`, `title` or `originalFilename`. */
  alt?: string;
  /** Called once when the original itself cannot be loaded. */
  onFailure?(): void;
};

/** The path shown first: the thumbnail (the original when there is none) or the original. */
function firstPath(asset: MediaAsset, thumbnail: boolean): string {
  return thumbnail ? (asset.thumbnailPath ?? asset.relativePath) : asset.relativePath;
}

export function ProjectImage(props: Props) {
  const first = firstPath(props.asset, props.thumbnail === true);
  // Another first path starts again from it.
  return <ImageFrom key={first} first={first} {...props} />;
}

function ImageFrom({ root, asset, thumbnail, className, alt, onFailure, first }: Props & { first: string }) {
  const [path, setPath] = useState(first);
  const [failed, setFailed] = useState(false);
  const onError = () => {
    if (path !== asset.relativePath) {
      setPath(asset.relativePath);
    } else if (!failed) {
      setFailed(true);
      onFailure?.();
    }
  };
  return (
    <img
      className={className}
      src={projectFileUrl(root, path)}
      alt={alt ?? asset.altText ?? asset.title ?? asset.originalFilename}
      loading={thumbnail === true ? "lazy" : "eager"}
      draggable={false}
      onError={onError}
    />
  );
}
