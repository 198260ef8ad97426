// The Study's developer switches: the address's query or a local-storage key.

export const kRoomTemplateEditorKey = "vellumwick-room-template-editor";
export const kHotspotDebugKey = "vellumwick-study-hotspot-debug";

function stored(key: string): boolean {
  try {
    return localStorage.getItem(key) === "true";
  } catch {
    return false;
  }
}

/** "Edit room template" in the Room menu: the query's roomTemplateEditor=1, or the key "true". */
export function roomTemplateEditorSwitch(search = window.location.search): boolean {
  return new URLSearchParams(search).get("roomTemplateEditor") === "1" || stored(kRoomTemplateEditorKey);
}

/** Hotspots drawn outlined with their names: a studyHotspots key in the query, or the key "true". */
export function hotspotDebugSwitch(search = window.location.search): boolean {
  return new URLSearchParams(search).has("studyHotspots") || stored(kHotspotDebugKey);
}
