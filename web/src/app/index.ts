// The command layer's public door: everything other folders may use from app/.
export type { BridgeOutcome, CloseHandler, InvokeArgs, VellumwickBridge } from "./bridge";
export { errorText } from "./errorText";
export { invoke, invokeEach, type Settled } from "./invoke";
export { showOpenDialog, showSaveDialog } from "./dialogs";
export type { DialogFilter, OpenDialogOptions, SaveDialogOptions } from "./dialogs";
export { alert, confirm, prompt } from "./modals";
export { kProductTitle } from "./product";
export type { ConfirmOptions, MessageKind } from "./modals";
export { closeWindow, isFullscreen, setFullscreen } from "./nativeWindow";
export { setWindowCloseHandler } from "./windowClose";
export { openPath } from "./opener";
export { joinExportPath, writeExportBinary } from "./exportWrite";
export { fileProtocolAddress } from "./fileProtocol";
export { mountRoot } from "./mount";
export { afterNextFrame } from "./afterFrame";
