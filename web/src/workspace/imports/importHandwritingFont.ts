// Bringing a handwriting font into the project: the native dialog, then the copy.
import { showOpenDialog } from "../../app";
import { importProjectFont } from "./commands";
import type { HandwritingFont } from "./bookTheme";

/**
 * Asks for one TTF or OTF file and copies it into the project at `root`. Resolves
 * with the font's record, or null when the dialog gives no single path. Rejects with
 * the command's failure text.
 */
export async function importHandwritingFont(root: string): Promise<HandwritingFont | null> {
  const sourcePath = await showOpenDialog({
    title: "Import handwriting font",
    multiple: false,
    filters: [{ name: "Fonts", extensions: ["ttf", "otf"] }],
  });
  if (sourcePath === null) return null;
  const imported = await importProjectFont(root, sourcePath);
  return {
    enabled: true,
    assetPath: imported.relativePath,
    originalFilename: imported.originalFilename,
    displayName: imported.displayName,
    familyId: imported.familyId,
  };
}
