import { describe, expect, it } from "vitest";
import { shortcutFor, type ShortcutKey, type ShortcutState } from "./shortcuts";

const key = (k: string, mods: Partial<ShortcutKey> = {}): ShortcutKey => ({
  key: k, ctrlKey: false, altKey: false, shiftKey: false, metaKey: false, inEditableTarget: false, takenInFront: false, ...mods,
});
const ctrl = { ctrlKey: true };
const base: ShortcutState = { focusMode: false, readerOn: false, mode: "draft", hasSelectedWorldRecord: false };

describe("shortcutFor", () => {
  it.each<[string, ShortcutKey, Partial<ShortcutState>, unknown]>([
    ["Escape with focus mode off", key("Escape"), {}, null],
    ["Escape with focus mode on", key("Escape"), { focusMode: true }, { action: { kind: "exit-focus" }, preventDefault: true }],
    ["Escape with focus mode on, taken by a view in front", key("Escape", { takenInFront: true }), { focusMode: true }, null],
    ["Ctrl+Alt+L", key("l", { ctrlKey: true, altKey: true }), {}, { action: { kind: "toggle-focus" }, preventDefault: true }],
    ["Ctrl+Alt+L in the reader", key("L", { ctrlKey: true, altKey: true, shiftKey: true }), { readerOn: true }, { action: { kind: "toggle-focus" }, preventDefault: true }],
    ["Ctrl+S in the reader", key("s", ctrl), { readerOn: true }, null],
    ["F11 in the reader", key("F11"), { readerOn: true, mode: "book" }, null],
    ["F11 in book mode", key("F11"), { mode: "book" }, { action: { kind: "toggle-reader" }, preventDefault: true }],
    ["F11 elsewhere", key("F11"), { mode: "atlas" }, { action: { kind: "toggle-fullscreen" }, preventDefault: true }],
    ["Ctrl+S", key("s", ctrl), {}, { action: { kind: "save" }, preventDefault: true }],
    ["Ctrl+Alt+S still saves", key("s", { ctrlKey: true, altKey: true }), {}, { action: { kind: "save" }, preventDefault: true }],
    ["Ctrl+Shift+S", key("S", { ctrlKey: true, shiftKey: true }), {}, null],
    ["S without Ctrl", key("s"), {}, null],
    ["Ctrl+1", key("1", ctrl), {}, { action: { kind: "mode", mode: "draft" }, preventDefault: false }],
    ["Ctrl+2", key("2", ctrl), {}, { action: { kind: "mode", mode: "book" }, preventDefault: false }],
    ["Ctrl+Shift+N", key("N", { ctrlKey: true, shiftKey: true }), {}, { action: { kind: "add-chapter" }, preventDefault: true }],
    ["Ctrl+N", key("n", ctrl), {}, { action: { kind: "add-scene" }, preventDefault: true }],
    ["Ctrl+N with caps lock", key("N", ctrl), {}, { action: { kind: "add-scene" }, preventDefault: true }],
    ["Ctrl+Shift+C", key("C", { ctrlKey: true, shiftKey: true }), {}, { action: { kind: "create-world-record", type: "character" }, preventDefault: true }],
    ["Ctrl+Shift+L", key("L", { ctrlKey: true, shiftKey: true }), {}, { action: { kind: "create-world-record", type: "location" }, preventDefault: true }],
    ["Ctrl+Shift+O", key("o", { ctrlKey: true, shiftKey: true }), {}, { action: { kind: "create-world-record", type: "lore" }, preventDefault: true }],
    ["Ctrl+Shift+M", key("M", { ctrlKey: true, shiftKey: true }), {}, { action: { kind: "create-world-record", type: "magic" }, preventDefault: true }],
    ["Ctrl+C", key("c", ctrl), {}, null],
    ["F2 in world mode with a record", key("F2"), { mode: "world", hasSelectedWorldRecord: true }, { action: { kind: "rename-world-record" }, preventDefault: true }],
    ["F2 in world mode without a record", key("F2"), { mode: "world" }, null],
    ["F2 in draft mode", key("F2"), { hasSelectedWorldRecord: true }, null],
    ["Delete in world mode", key("Delete"), { mode: "world", hasSelectedWorldRecord: true }, { action: { kind: "delete-world-record" }, preventDefault: true }],
    ["Delete in a field", key("Delete", { inEditableTarget: true }), { mode: "world", hasSelectedWorldRecord: true }, null],
  ])("%s", (_name, pressed, state, expected) => {
    expect(shortcutFor(pressed, { ...base, ...state })).toEqual(expected);
  });
});
