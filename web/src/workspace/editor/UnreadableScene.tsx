// A scene the editor cannot load as it is stored (it holds node or mark types, or a
// structure, that the editor does not know). Its text is shown read-only so that
// the writer still sees it, and no editor exists that could save over it.
import { extractPlainText, type RichTextNode } from "../../document";

export const kUnreadableSceneNotice =
  "This scene holds content that this editor cannot show as it is stored, so it is open read-only and nothing will be saved over it.";

export interface UnreadableSceneProps {
  content: RichTextNode;
  /** Why the editor refused the content. */
  reason: string;
}

export function UnreadableScene({ content, reason }: UnreadableSceneProps) {
  const lines = extractPlainText(content).split("\n");
  if (lines.at(-1) === "") lines.pop();
  return (
    <>
      <div className="draft-read-only-notice" role="status">
        <p>{kUnreadableSceneNotice}</p>
        <p className="draft-read-only-reason">{reason}</p>
      </div>
      <div className="draft-editor draft-read-only" aria-label="Scene manuscript" aria-readonly="true">
        {lines.map((line, index) => (
          <p key={index}>{line}</p>
        ))}
      </div>
    </>
  );
}
