// The folio's "notes": the scene's notes as plain text, kept out of the book.
import type { Scene } from "../../project";
import type { FolioScene } from "./folioScene";
import { notesDocument, notesText } from "./notesText";

type Props = { scene: FolioScene; onPatch(patch: Partial<Scene>): void };

export function SceneNotes({ scene, onPatch }: Props) {
  return (
    <form className="folio-form" onSubmit={(event) => event.preventDefault()}>
      <label>
        Scene notes
        <textarea
          className="notes-area"
          value={notesText(scene.notes)}
          onChange={(event) => onPatch({ notes: notesDocument(event.target.value) })}
        />
      </label>
      <p className="folio-remark">Notes are stored separately and never appear in Open Book.</p>
    </form>
  );
}
