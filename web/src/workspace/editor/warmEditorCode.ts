// The script engine compiles the editor's code the first time it runs, which made the
// first scene shown after the library wait tens of milliseconds for an editor. One
// editor made and dropped while the library is idle pays that before the writer opens
// a book.
import { Editor } from "@tiptap/core";
import { kSceneEditorCoreExtensions, sceneEditorExtensions } from "./sceneEditorExtensions";

const kSampleDocument = {
  type: "doc",
  content: [
    { type: "heading", attrs: { level: 2 }, content: [{ type: "text", text: "Chapter" }] },
    {
      type: "paragraph",
      content: [
        { type: "text", text: "A line with " },
        { type: "text", marks: [{ type: "italic" }], text: "a word" },
        { type: "text", text: " set apart." },
      ],
    },
  ],
};

/** Makes a detached scene editor over a short document and destroys it; a failure only means no head start. */
export function warmEditorCode(): void {
  try {
    new Editor({
      element: document.createElement("div"),
      extensions: sceneEditorExtensions(false),
      enableCoreExtensions: kSceneEditorCoreExtensions,
      content: kSampleDocument,
    }).destroy();
  } catch {
    // The real editor reports its own problems when it is made.
  }
}
