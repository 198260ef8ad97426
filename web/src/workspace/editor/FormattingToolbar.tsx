// The formatting toolbar above the scene: font and size pickers and the block and
// mark buttons. Every control focuses the editor before it acts.
import { useEditorState, type Editor } from "@tiptap/react";
import { memo } from "react";
import { fontSizeValue, kDefaultFontSize, kFontFamilies, kFontSizes, type ImportedFontChoice } from "./toolbarChoices";
import { kToolbarButtons, sameToolbarState, toolbarState } from "./toolbarState";
import "./FormattingToolbar.css";

export interface FormattingToolbarProps {
  /** The editor the controls act on; without one the toolbar is an empty bar. */
  editor: Editor | null;
  /** The imported handwriting font, offered after the built-in families. */
  importedFont?: ImportedFontChoice | null;
  /** The controls take no input while true; they stay in place. */
  held?: boolean;
}

// Memoised: the editor's owner renders again at every key press, the toolbar only when its own state moves.
export const FormattingToolbar = memo(function FormattingToolbar({ editor, importedFont, held = false }: FormattingToolbarProps) {
  const state = useEditorState({
    editor,
    selector: ({ editor: current }) => (current === null ? null : toolbarState(current)),
    equalityFn: sameToolbarState,
  });
  if (editor === null || state === null) return <div className="toolbar" />;

  const chain = () => editor.chain().focus();
  return (
    <div className="toolbar" role="toolbar" aria-label="Formatting toolbar" inert={held}>
      <select
        className="toolbar-font-picker"
        aria-label="Font"
        value={state.family}
        onChange={(event) => chain().setDraftFontFamily(event.target.value).run()}
      >
        {kFontFamilies.map((family) => (
          <option key={family} value={family}>
            {family}
          </option>
        ))}
        {importedFont ? <option value={importedFont.familyId}>{importedFont.displayName}</option> : null}
      </select>
      <select
        className="toolbar-font-picker toolbar-size-picker"
        aria-label="Font size"
        value={state.size}
        onChange={(event) => {
          const size = event.target.value;
          if (size === kDefaultFontSize) chain().unsetDraftFontSize().run();
          else chain().setDraftFontSize(size).run();
        }}
      >
        <option value={kDefaultFontSize}>Default</option>
        {kFontSizes.map((pixels) => (
          <option key={pixels} value={fontSizeValue(pixels)}>
            {pixels}
          </option>
        ))}
      </select>
      {kToolbarButtons.map((button) => (
        <button
          key={button.label}
          type="button"
          className={state.active.has(button.label) ? "active" : undefined}
          onClick={() => button.run(chain()).run()}
        >
          {button.label}
        </button>
      ))}
    </div>
  );
});
