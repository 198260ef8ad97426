// The selected image's description: title, caption, alt text, credit, source notes and
// tags, each change storing the whole record with a fresh `updatedAt`.
import { useState } from "react";
import { joinTags, nowTimestamp, parseTags } from "../records";
import type { MediaAsset } from "./mediaAsset";

type TextKey = "title" | "caption" | "altText" | "credit" | "sourceNotes";

const kFields: ReadonlyArray<{ key: TextKey; label: string; lines: boolean }> = [
  { key: "title", label: "Title", lines: false },
  { key: "caption", label: "Caption", lines: true },
  { key: "altText", label: "Alt text", lines: false },
  { key: "credit", label: "Credit", lines: false },
  { key: "sourceNotes", label: "Source notes", lines: true },
];

type Props = { asset: MediaAsset; onChange(asset: MediaAsset): void };

export function MediaMetadataForm({ asset, onChange }: Props) {
  // The tags as typed while the field has the focus: a comma being typed would vanish
  // if the field showed the stored tags at every keystroke.
  const [tagsText, setTagsText] = useState<string | null>(null);
  const store = (change: Partial<MediaAsset>) => onChange({ ...asset, ...change, updatedAt: nowTimestamp() });
  return (
    <form className="media-metadata" onSubmit={(event) => event.preventDefault()}>
      {kFields.map(({ key, label, lines }) => (
        <label key={key}>
          {label}
          {lines ? (
            <textarea value={asset[key] ?? ""} onChange={(event) => store({ [key]: event.target.value })} />
          ) : (
            <input type="text" value={asset[key] ?? ""} onChange={(event) => store({ [key]: event.target.value })} />
          )}
        </label>
      ))}
      <label>
        Tags
        <input
          type="text"
          value={tagsText ?? joinTags(asset.tags)}
          onChange={(event) => {
            setTagsText(event.target.value);
            store({ tags: parseTags(event.target.value) });
          }}
          onBlur={() => setTagsText(null)}
        />
      </label>
    </form>
  );
}
