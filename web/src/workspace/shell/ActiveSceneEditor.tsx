// The scene editor over the project store: it reads its scene's document and whether
// edits are held, and hands every change to the store as it is reported.
import { useProjectStore } from "../../project";
import { SceneEditor, type DraftTypography, type ImportedFontChoice } from "../editor";

type Props = {
  sceneId: string;
  paragraphFocus: boolean;
  handwritingFont: ImportedFontChoice | null;
  /** The book's typography on the page (the Study's sheet sets it). */
  typography?: DraftTypography;
  onSelectionText?(text: string): void;
};

/**
 * The one part of the workspace that a key press renders again, with the document
 * the store took from the editor (which the editor knows for its own). Nothing for a
 * scene the project does not hold.
 */
export function ActiveSceneEditor({ sceneId, paragraphFocus, handwritingFont, typography, onSelectionText }: Props) {
  const root = useProjectStore((state) => state.graph?.root);
  const content = useProjectStore((state) => state.graph?.scenes.get(sceneId)?.content);
  const editsHeld = useProjectStore((state) => state.editsHeld);
  if (content === undefined) return null;
  return (
    <SceneEditor
      key={`${root}\n${sceneId}`}
      content={content}
      onChange={(document, counts) => useProjectStore.getState().updateContent(sceneId, document, counts)}
      onSelectionText={onSelectionText}
      paragraphFocus={paragraphFocus}
      handwritingFont={handwritingFont}
      typography={typography}
      readOnly={editsHeld}
    />
  );
}
