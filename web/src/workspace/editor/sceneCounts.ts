// The statistics of a scene document, as the project store keeps them.
import { countSceneWords, documentJsonLength, type RichTextNode } from "../../document";

export interface SceneCounts {
  wordCount: number;
  /** UTF-16 code units of the document's compact JSON text. */
  characterCount: number;
}

/** Word and character counts of `document` by the current counting rule. */
export function sceneCounts(document: RichTextNode): SceneCounts {
  return { wordCount: countSceneWords(document), characterCount: documentJsonLength(document) };
}
