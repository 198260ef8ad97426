// The scene editor over the project store: it reads its scene's document and whether
// edits are held, and hands every change to the store as it is reported.
import { useRef } from "react";
import type { RichTextNode } from "../../document";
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
 * Renders again only for a document the editor does not already show: the store
 * holding the one the editor reported last is no news to it, so a key press passes
 * the whole editor by. Nothing for a scene the project does not hold.
 */
export function ActiveSceneEditor({ sceneId, paragraphFocus, handwritingFont, typography, onSelectionText }: Props) {
  // The document the editor reported last, with its project and scene, and the one it was last rendered with.
  const reported = useRef<{ key: string; document: RichTextNode } | null>(null);
  const shown = useRef<RichTextNode | undefined>(undefined);
  const root = useProjectStore((state) => state.graph?.root);
  const key = `${root}\n${sceneId}`;
  const content = useProjectStore((state) => {
    const held = state.graph?.scenes.get(sceneId)?.content;
    const last = reported.current;
    return held !== undefined && last !== null && last.key === `${state.graph?.root}\n${sceneId}` && held === last.document ? shown.current : held;
  });
  const editsHeld = useProjectStore((state) => state.editsHeld);
  // A document from elsewhere replaces what the editor shows, so what it reported before no longer stands for it.
  if (content !== shown.current) reported.current = null;
  shown.current = content;
  if (content === undefined) return null;
  return (
    <SceneEditor
      key={key}
      content={content}
      onChange={(document, counts) => {
        reported.current = { key, document };
        useProjectStore.getState().updateContent(sceneId, document, counts);
      }}
      onSelectionText={onSelectionText}
      paragraphFocus={paragraphFocus}
      handwritingFont={handwritingFont}
      typography={typography}
      readOnly={editsHeld}
    />
  );
}
