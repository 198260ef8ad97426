// The open dialogs through which images are picked.
import { showOpenDialog } from "../app";

const kImageFilters = [{ name: "Images", extensions: ["png", "jpg", "jpeg", "webp"] }];

/** The images picked in "Import images", in the dialog's order; empty when cancelled. */
export async function chooseImageFiles(): Promise<string[]> {
  return (await showOpenDialog({ title: "Import images", multiple: true, filters: kImageFilters })) ?? [];
}

/** The one image picked in "Locate replacement image", or null when cancelled. */
export function chooseReplacementImage(): Promise<string | null> {
  return showOpenDialog({ title: "Locate replacement image", multiple: false, filters: kImageFilters });
}
