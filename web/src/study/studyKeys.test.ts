import { describe, expect, it } from "vitest";
import { studyKeyAction } from "./studyKeys";

const press = (key: string, extra: Partial<Parameters<typeof studyKeyAction>[0]> = {}) => ({
  key,
  ctrlKey: false,
  metaKey: false,
  altKey: false,
  shiftKey: false,
  inEditableTarget: false,
  ...extra,
});
const calibration = { ctrlKey: true, altKey: true, shiftKey: true };

describe("the Study's keys", () => {
  it.each([
    ["Ctrl+Alt+Shift+K in the room", press("K", calibration), { writing: false, drawerOpen: false }, { kind: "calibration" }],
    ["Cmd+Alt+Shift+k in the room", press("k", { metaKey: true, altKey: true, shiftKey: true }), { writing: false, drawerOpen: false }, { kind: "calibration" }],
    ["Ctrl+Alt+Shift+K while typing", press("K", { ...calibration, inEditableTarget: true }), { writing: false, drawerOpen: false }, { kind: "ignore-calibration" }],
    ["Ctrl+Alt+Shift+K in the writing view", press("K", calibration), { writing: true, drawerOpen: false }, { kind: "ignore-calibration" }],
    ["Ctrl+Alt+K", press("k", { ctrlKey: true, altKey: true }), { writing: false, drawerOpen: false }, null],
    ["Ctrl+Up writing", press("ArrowUp", { ctrlKey: true }), { writing: true, drawerOpen: false }, { kind: "scene", step: -1 }],
    ["Ctrl+Down writing", press("ArrowDown", { ctrlKey: true, inEditableTarget: true }), { writing: true, drawerOpen: false }, { kind: "scene", step: 1 }],
    ["Ctrl+Down in the room", press("ArrowDown", { ctrlKey: true }), { writing: false, drawerOpen: false }, null],
    ["Escape with the drawer open", press("Escape"), { writing: true, drawerOpen: true }, { kind: "close-drawer" }],
    ["Escape with the drawer closed", press("Escape"), { writing: true, drawerOpen: false }, { kind: "leave-writing" }],
    ["Escape in the room", press("Escape"), { writing: false, drawerOpen: false }, null],
  ] as const)("%s", (_, key, state, expected) => {
    expect(studyKeyAction(key, state)).toEqual(expected);
  });
});
