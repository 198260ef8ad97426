// The scene editor's door.
export { SceneEditor } from "./SceneEditor";
export type { SceneEditorProps } from "./SceneEditor";
export { warmUpEditor } from "./warmUpEditor";
export { FormattingToolbar } from "./FormattingToolbar";
export type { FormattingToolbarProps } from "./FormattingToolbar";
export type { SceneCounts } from "./sceneCounts";
export type { DraftTypography } from "./draftTypography";
export type { ImportedFontChoice } from "./toolbarChoices";
