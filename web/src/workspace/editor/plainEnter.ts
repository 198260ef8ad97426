// Plain Enter splits the block at the caret, also inside a list item (where it splits
// the item's paragraph rather than making a new item). Enter with a modifier keeps
// the editor's own handling; so does a plain Enter the split cannot apply to.
import { Extension } from "@tiptap/core";

export const PlainEnter = Extension.create({
  name: "plainEnter",

  // Above the list and core keymaps, which would otherwise take Enter first.
  priority: 1000,

  addKeyboardShortcuts() {
    return {
      Enter: () => this.editor.commands.splitBlock(),
    };
  },
});
