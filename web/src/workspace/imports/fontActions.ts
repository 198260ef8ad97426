// What the handwriting-font section's buttons do to the open project's book settings.
import { errorText } from "../../app";
import { useProjectStore, type ProjectGraph } from "../../project";
import { withHandwritingFont, type HandwritingFont } from "./bookTheme";
import { importHandwritingFont } from "./importHandwritingFont";

type FontGraph = Pick<ProjectGraph, "bookSettings" | "root">;

/** Makes `font` the book's handwriting font, or removes it (the file stays in the project) when undefined. */
export function setHandwritingFont(graph: FontGraph, font: HandwritingFont | undefined): void {
  useProjectStore.getState().updateBookSettings(withHandwritingFont(graph.bookSettings, font));
}

/**
 * Imports a font into the project and makes it the handwriting font. Resolves with
 * null once imported or when the dialog was cancelled, or with the notice
 * "Handwriting font import failed: {}"; never rejects.
 */
export async function importFont(graph: FontGraph): Promise<string | null> {
  try {
    const imported = await importHandwritingFont(graph.root);
    if (imported !== null) setHandwritingFont(graph, imported);
    return null;
  } catch (failure) {
    return `Handwriting font import failed: ${errorText(failure)}`;
  }
}
