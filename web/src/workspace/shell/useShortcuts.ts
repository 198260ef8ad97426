// The one window listener for the workspace's global shortcuts, acting only while a
// project is open and always on the current state.
import { useEffect, useRef } from "react";
import { useProjectStore } from "../../project";
import { exitFocusMode, toggleFocusMode, useFocusStore } from "../focus";
import { addChapter, addSceneBesideActive } from "../navigator";
import { isEditableTarget, shortcutFor, type ShortcutAction } from "./shortcuts";
import { saveNow, setWorkspaceMode, toggleWindowFullscreen } from "./workspaceActions";

export function useShortcuts(readerOn: boolean, toggleReader: () => void): void {
  const current = useRef({ readerOn, toggleReader });
  current.current = { readerOn, toggleReader };

  useEffect(() => {
    const run = (action: ShortcutAction) => {
      switch (action.kind) {
        case "exit-focus":
          return exitFocusMode();
        case "toggle-focus":
          return toggleFocusMode();
        case "toggle-reader":
          return current.current.toggleReader();
        case "toggle-fullscreen":
          return void toggleWindowFullscreen();
        case "save":
          return saveNow();
        case "mode":
          return setWorkspaceMode(action.mode);
        case "add-chapter":
          return addChapter();
        case "add-scene":
          return addSceneBesideActive();
        // The story world's records arrive with a later build: no record can be
        // created, renamed or deleted yet, so these keys only keep the browser's
        // own meaning from running.
        case "create-world-record":
        case "rename-world-record":
        case "delete-world-record":
          return;
      }
    };
    const onKeyDown = (event: KeyboardEvent) => {
      const graph = useProjectStore.getState().graph;
      if (graph === null) return;
      const shortcut = shortcutFor(
        {
          key: event.key,
          ctrlKey: event.ctrlKey,
          altKey: event.altKey,
          shiftKey: event.shiftKey,
          metaKey: event.metaKey,
          inEditableTarget: isEditableTarget(event.target),
        },
        {
          focusMode: useFocusStore.getState().wickglassActive,
          readerOn: current.current.readerOn,
          mode: graph.session.workspaceMode,
          hasSelectedWorldRecord: false,
        },
      );
      if (shortcut === null) return;
      if (shortcut.preventDefault) event.preventDefault();
      run(shortcut.action);
    };
    window.addEventListener("keydown", onKeyDown);
    return () => window.removeEventListener("keydown", onKeyDown);
  }, []);
}
