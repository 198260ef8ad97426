// The world view's door: the world workspace, the scene folio's world tab, and the
// world operations the shell's keys and other views call.
export { WorldWorkspace } from "./WorldWorkspace";
export { SceneWorldLinksPanel } from "./SceneWorldLinksPanel";
export {
  createWorldRecord,
  deleteWorldRecord,
  duplicateWorldRecord,
  linkWorldRecordToScene,
  openWorldRecord,
  renameWorldRecord,
  showWorldRecord,
  unlinkWorldRecordFromScene,
} from "./worldActions";
export {
  attachImagesToWorldRecord,
  importImageForWorldRecord,
  openWorldRecordImages,
} from "./worldImageActions";
