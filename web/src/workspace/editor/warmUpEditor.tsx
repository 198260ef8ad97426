// The script engine compiles the scene editor's code, the framework's and the toolbar's,
// the first time it runs, which made the first scene shown after the library wait tens
// of milliseconds for its editor. The Study's warm-up holds this one while the library
// is idle (see warmStudyCode), so that the writer's first book pays none of that.
import { SceneEditor } from "./SceneEditor";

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

/** A scene editor over a short document of a heading and a paragraph with a mark, reporting nowhere. */
export function warmUpEditor() {
  return <SceneEditor content={kSampleDocument} />;
}
