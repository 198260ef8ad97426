// The two single-picture imports of the media library: the book's paper texture and the
// project emblem. Each asks for one picture in the native dialog and copies it into the
// project under a new name; the caller stores the returned path in its setting.
import { invoke, showOpenDialog } from "../app";

/** What `import_paper_texture` answers. */
export type ImportedPaperTexture = {
  relativePath: string;
  filename: string;
  width: number;
  height: number;
  byteSize: number;
};

/** What `import_project_identity_image` answers. */
export type ImportedIdentityImage = {
  relativePath: string;
  originalFilename: string;
};

const kPictureExtensions = ["png", "jpg", "jpeg", "webp"];

async function pickPicture(title: string, filterName: string): Promise<string | null> {
  return showOpenDialog({ title, multiple: false, filters: [{ name: filterName, extensions: kPictureExtensions }] });
}

/**
 * Asks for a paper texture and copies it into assets/paper-textures/ of the project at
 * `root`. Resolves with the copy, or null when nothing was chosen. Rejects with the
 * command's text.
 */
export async function importPaperTexture(root: string): Promise<ImportedPaperTexture | null> {
  const sourcePath = await pickPicture("Import paper texture", "Paper textures");
  if (sourcePath === null) return null;
  return invoke<ImportedPaperTexture>("import_paper_texture", { root, sourcePath });
}

/**
 * Asks for an emblem and copies it into assets/emblems/ of the project at `root`.
 * Resolves with the copy, or null when nothing was chosen. Rejects with the command's
 * text.
 */
export async function importEmblem(root: string): Promise<ImportedIdentityImage | null> {
  const sourcePath = await pickPicture("Import project emblem", "Images");
  if (sourcePath === null) return null;
  return invoke<ImportedIdentityImage>("import_project_identity_image", { root, sourcePath });
}
