// The scene break: the editor's horizontal rule with a `role` that always reads
// "scene-break". The role never goes into HTML and is never parsed back from it.
import { HorizontalRule } from "@tiptap/extension-horizontal-rule";

export const kSceneBreakRole = "scene-break";

export const SceneBreakRule = HorizontalRule.extend({
  addAttributes() {
    return {
      ...this.parent?.(),
      role: {
        default: kSceneBreakRole,
        parseHTML: () => kSceneBreakRole,
        renderHTML: () => ({}),
      },
    };
  },
});
