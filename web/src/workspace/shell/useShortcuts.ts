// The one window listener for the workspace's global shortcuts, acting only while a
// project is open and always on the current state.
import { useEffect, useRef } from "react";
import { useProjectStore } from "../../project";
import { useWorldRecordStore } from "../../world";
import { exitFocusMode, toggleFocusMode, useFocusStore } from "../focus";
import { addChapter, addSceneBesideActive } from "../navigator";
import { createWorldRecord, deleteWorldRecord, renameWorldRecord } from "../world";
import { isEditableTarget, shortcutFor, type ShortcutAction } from "./shortcuts";
import { saveNow, setWorkspaceMode, toggleWindowFullscreen } from "./workspaceActions";

/** Whether the record store has a loaded record selected. */
function hasSelectedWorldRecord(): boolean {
  const { selectedEntityId, entities } = useWorldRecordStore.getState();
  return selectedEntityId !== null && entities.has(selectedEntityId);
}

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
        case "create-world-record":
          return void createWorldRecord(action.type);
        case "rename-world-record":
          return renameWorldRecord();
        case "delete-world-record": {
          const id = useWorldRecordStore.getState().selectedEntityId;
          return id === null ? undefined : void deleteWorldRecord(id);
        }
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
          takenInFront: event.defaultPrevented,
        },
        {
          focusMode: useFocusStore.getState().wickglassActive,
          readerOn: current.current.readerOn,
          mode: graph.session.workspaceMode,
          hasSelectedWorldRecord: hasSelectedWorldRecord(),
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
