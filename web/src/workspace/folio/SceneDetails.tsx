// The folio's "details": title, synopsis, status and tags of the active scene, each
// written on every change.
import { useState } from "react";
import { SceneStatus, type Scene } from "../../project";
import type { FolioScene } from "./folioScene";
import { joinTags, parseTags } from "../../records";

type Props = { scene: FolioScene; onPatch(patch: Partial<Scene>): void };

export function SceneDetails({ scene, onPatch }: Props) {
  // A scene's title is never empty: while the field is cleared the scene keeps its
  // last title, and the field shows the stored title again once something is typed.
  const [titleCleared, setTitleCleared] = useState(false);
  // The tags' text as typed, while the field has the focus; commas and blanks being
  // typed would vanish if the field showed the stored tags at every keystroke.
  const [tagsText, setTagsText] = useState<string | null>(null);

  return (
    <form className="folio-form" onSubmit={(event) => event.preventDefault()}>
      <label>
        Title
        <input
          type="text"
          value={titleCleared ? "" : scene.title}
          onChange={(event) => {
            const title = event.target.value;
            setTitleCleared(title === "");
            if (title !== "") onPatch({ title });
          }}
          onBlur={() => setTitleCleared(false)}
        />
      </label>
      <label>
        Synopsis
        <textarea value={scene.synopsis ?? ""} onChange={(event) => onPatch({ synopsis: event.target.value })} />
      </label>
      <label>
        Status
        <select value={scene.status} onChange={(event) => onPatch({ status: SceneStatus.parse(event.target.value) })}>
          {SceneStatus.options.map((status) => (
            <option key={status} value={status}>
              {status}
            </option>
          ))}
        </select>
      </label>
      <label>
        Tags
        <input
          type="text"
          value={tagsText ?? joinTags(scene.tags)}
          onChange={(event) => {
            setTagsText(event.target.value);
            onPatch({ tags: parseTags(event.target.value) });
          }}
          onBlur={() => setTagsText(null)}
        />
      </label>
    </form>
  );
}
