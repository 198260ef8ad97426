// The shell's header: the product and project names, and the header buttons in order.
import { memo } from "react";
import { WickglassControls } from "../focus";
import { useImagesStore } from "../images";
import { endWritingSession } from "../session";

type Props = {
  projectTitle: string;
  focusMode: boolean;
  onNew(): void;
  onOpen(): void;
  onSave(): void;
  onEnterStudy(): void;
  onIdentity(): void;
  onExitFocus(): void;
  onClose(): void;
  onToggleNavigator(): void;
  onToggleFolio(): void;
};

const openSceneLibrary = () => useImagesStore.getState().openLibrary("scene");

// Memoised: nothing it shows moves when the writer types.
export const ShellHeader = memo(function ShellHeader(props: Props) {
  return (
    <header className="app-header">
      <div className="app-header-names">
        <span className="app-header-product">Vellumwick</span>
        <span className="app-header-project">{props.projectTitle}</span>
      </div>
      <div className="app-header-actions">
        <button type="button" onClick={props.onNew}>New</button>
        <button type="button" onClick={props.onOpen}>Open</button>
        <button type="button" onClick={props.onSave}>Save</button>
        <button type="button" onClick={props.onEnterStudy}>Enter Study</button>
        <button type="button" onClick={props.onIdentity}>Project Identity</button>
        <button type="button" onClick={endWritingSession}>End Writing Session</button>
        <WickglassControls />
        {props.focusMode && (
          <button type="button" className="wickglass-exit" onClick={props.onExitFocus}>
            Exit Wickglass (Esc)
          </button>
        )}
        <button type="button" onClick={props.onClose}>Close</button>
        <button type="button" onClick={openSceneLibrary}>Media</button>
        <button type="button" onClick={props.onToggleNavigator}>Navigator</button>
        <button type="button" onClick={props.onToggleFolio}>Folio</button>
      </div>
    </header>
  );
});
