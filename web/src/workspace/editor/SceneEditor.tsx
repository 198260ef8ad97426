// The scene editor: one rich-text document with the formatting toolbar above it.
// It saves nothing itself; its owner passes each reported change to the store.
import type { Node as DocumentNode } from "@tiptap/pm/model";
import { EditorContent, useEditor } from "@tiptap/react";
import { useEffect, useRef, useState } from "react";
import type { RichTextNode } from "../../document";
import { caretAlreadyInView } from "./caretInView";
import { changeReporter, type ChangeReporter } from "./changeReporter";
import { documentJson } from "./documentJson";
import { draftTypographyStyle, type DraftTypography } from "./draftTypography";
import { FormattingToolbar } from "./FormattingToolbar";
import { isParagraphFocusOn } from "./paragraphFocus";
import { sceneCounts, type SceneCounts } from "./sceneCounts";
import { kSceneEditorCoreExtensions, sceneEditorExtensions } from "./sceneEditorExtensions";
import { selectionText } from "./selectionText";
import type { ImportedFontChoice } from "./toolbarChoices";
import { UnreadableScene } from "./UnreadableScene";
import "./SceneEditor.css";

export interface SceneEditorProps {
  /** The document to show, root "doc". A different document passed later replaces the shown one without a change report. */
  content: RichTextNode;
  /**
   * Every change of the document, in order: the editor's whole document and its counts,
   * after the frame that shows the change or sooner (see changeReporter). Never called
   * for loading or for content passed in.
   */
  onChange?: (document: RichTextNode, counts: SceneCounts) => void;
  /** Every selection change: the selected text, "" when the selection is empty. */
  onSelectionText?: (text: string) => void;
  /** The focus mode's paragraph focus: marks the block holding the caret. */
  paragraphFocus?: boolean;
  /** The imported handwriting font, offered by the font picker when given. */
  handwritingFont?: ImportedFontChoice | null;
  /** Book typography as style properties on the section (the Study passes it). */
  typography?: DraftTypography;
  /** Takes no input while true (the toolbar too); the caret and the text stay. */
  readOnly?: boolean;
}

// The editor's own typing events end at its scroll area, which holds the editor alone
// (no React control inside it): no handler above it reads them, and each one that
// reached the page's root cost React a walk up the whole shell's tree at every key.
// Key downs go on, for the window's shortcuts.
const kEditorOnlyEvents = ["keypress", "textInput", "beforeinput", "input", "keyup", "compositionstart", "compositionupdate", "compositionend"];
const stopHere = (event: Event) => event.stopPropagation();

const kEditorAttributes = { class: "draft-editor", "aria-label": "Scene manuscript" };

/** The refusal's own reason: tiptap wraps the schema's error in a generic one. */
function contentErrorText(error: unknown): string {
  if (!(error instanceof Error)) return String(error);
  return error.cause instanceof Error ? error.cause.message : error.message;
}

/**
 * The rich-text editor of one scene. Give each scene its own instance (`key` = the
 * scene id), so that its undo history ends with it.
 *
 * Loading is strict: content the editor's schema refuses (an unknown node or mark
 * type, a node where none may stand) is never repaired. The scene is then shown
 * read-only as plain text with a notice, the toolbar is empty and `onChange` is
 * never called, so nothing can be saved over the stored document.
 */
export function SceneEditor({
  content,
  onChange,
  onSelectionText,
  paragraphFocus = false,
  handwritingFont,
  typography,
  readOnly = false,
}: SceneEditorProps) {
  const [loadError, setLoadError] = useState<string | null>(null);
  // Read by the editor's callbacks, which outlive a render.
  const refused = useRef(false);
  const callbacks = useRef({ onChange, onSelectionText });
  callbacks.current = { onChange, onSelectionText };
  // The documents this editor already holds: the one it showed last and the one it reported last.
  const shown = useRef(content);
  const reported = useRef<RichTextNode | null>(null);
  // The editor's documents after each change still waiting to be reported, oldest first.
  const unreported = useRef<DocumentNode[]>([]);
  const reporter = useRef<ChangeReporter | null>(null);
  const reportChanges = () => {
    const changed = unreported.current;
    unreported.current = [];
    for (const doc of changed) {
      const document = documentJson(doc);
      reported.current = document;
      callbacks.current.onChange?.(document, sceneCounts(document));
    }
  };

  const refuse = (error: unknown) => {
    refused.current = true;
    setLoadError(contentErrorText(error));
  };

  // Fixed for the editor's life, so that re-renders never reconfigure it.
  const [fixedOptions] = useState(() => ({
    extensions: sceneEditorExtensions(paragraphFocus),
    enableCoreExtensions: kSceneEditorCoreExtensions,
    content,
    enableContentCheck: true,
    immediatelyRender: true,
    shouldRerenderOnTransaction: false,
    // A key press that leaves the caret in view scrolls nothing: checked in two boxes.
    editorProps: { attributes: kEditorAttributes, handleScrollToSelection: caretAlreadyInView },
  }));

  const editor = useEditor({
    ...fixedOptions,
    onContentError: ({ error }) => refuse(error),
    onUpdate: ({ editor: current, transaction }) => {
      // Only the writer's own transactions count: not a trailing paragraph the
      // editor appends after a click, nor an update event without an edit.
      if (refused.current || !transaction.docChanged) return;
      unreported.current.push(current.state.doc);
      if (reporter.current === null) reportChanges();
      else reporter.current.schedule();
    },
    onSelectionUpdate: ({ editor: current }) => {
      const { from, to } = current.state.selection;
      callbacks.current.onSelectionText?.(selectionText(current.state.doc, from, to));
    },
  });

  // Content in: a document other than the editor's own replaces it silently.
  useEffect(() => {
    if (content === shown.current || content === reported.current) return;
    shown.current = content;
    // The owner's document replaces the editor's, changes still waiting included.
    unreported.current = [];
    reporter.current?.drop();
    if (JSON.stringify(editor.getJSON()) === JSON.stringify(content)) return;
    try {
      editor.commands.setContent(content, { emitUpdate: false, errorOnInvalidContent: true });
      refused.current = false;
      setLoadError(null);
    } catch (error) {
      refuse(error);
    }
  }, [editor, content]);

  useEffect(() => {
    const current = changeReporter(reportChanges);
    reporter.current = current;
    return () => {
      reporter.current = null;
      current.dispose();
    };
  }, []);

  const scrollArea = useRef<HTMLDivElement>(null);
  useEffect(() => {
    const area = scrollArea.current;
    if (area === null) return;
    for (const type of kEditorOnlyEvents) area.addEventListener(type, stopHere);
    return () => {
      for (const type of kEditorOnlyEvents) area.removeEventListener(type, stopHere);
    };
  }, []);

  useEffect(() => {
    if (editor.isEditable === readOnly) editor.setEditable(!readOnly, false);
  }, [editor, readOnly]);

  useEffect(() => {
    if (isParagraphFocusOn(editor.state) !== paragraphFocus) editor.commands.setParagraphFocus(paragraphFocus);
  }, [editor, paragraphFocus]);

  return (
    <section className="draft-workspace" style={draftTypographyStyle(typography)}>
      <FormattingToolbar editor={loadError === null ? editor : null} importedFont={handwritingFont} held={readOnly} />
      <div className="draft-scroll-frame">
        <div ref={scrollArea} className="draft-scroll-area">
          {loadError === null ? (
            <EditorContent editor={editor} className="draft-editor-host" />
          ) : (
            <UnreadableScene content={content} reason={loadError} />
          )}
        </div>
      </div>
    </section>
  );
}
