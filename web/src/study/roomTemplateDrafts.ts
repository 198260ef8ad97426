// Drafts of the room-template editor: whole templates kept in the web view's local
// storage, one per template id, as compact JSON.
import { acceptRoomTemplate } from "./acceptRoomTemplate";
import { kDefaultRoomTemplate } from "./builtInRoomTemplates";
import type { RoomTemplate } from "./roomTemplate";
import { kDefaultRoomTemplateId } from "./roomTemplateIds";

/** The storage drafts live in; tests pass their own. */
export type DraftStorage = Pick<Storage, "getItem" | "setItem">;

export function roomTemplateDraftKey(id: string): string {
  return "vellumwick-room-template-draft:" + id;
}

/**
 * Writes `template` under its own id, replacing an earlier draft of that id, without
 * validating it. A failing write (storage full) throws to the caller.
 */
export function saveRoomTemplateDraft(template: RoomTemplate, storage: DraftStorage = localStorage): void {
  storage.setItem(roomTemplateDraftKey(template.id), JSON.stringify(template));
}

/**
 * A draft of the default room completed from the built-in default: its hotspots and
 * dynamic displays whose ids the draft lacks are appended after the draft's own. A
 * draft that lacks none comes back as it is.
 */
export function completeDefaultTemplateDraft(draft: RoomTemplate): RoomTemplate {
  const hotspotIds = new Set(draft.hotspots.map((hotspot) => hotspot.id));
  const displayIds = new Set((draft.dynamicDisplays ?? []).map((display) => display.id));
  const missingHotspots = kDefaultRoomTemplate.hotspots.filter((hotspot) => !hotspotIds.has(hotspot.id));
  const missingDisplays = (kDefaultRoomTemplate.dynamicDisplays ?? []).filter((display) => !displayIds.has(display.id));
  if (missingHotspots.length === 0 && missingDisplays.length === 0) return draft;
  return {
    ...draft,
    hotspots: [...draft.hotspots, ...structuredClone(missingHotspots)],
    ...(missingDisplays.length > 0
      ? { dynamicDisplays: [...(draft.dynamicDisplays ?? []), ...structuredClone(missingDisplays)] }
      : {}),
  };
}

/**
 * The draft saved for `id`, accepted as a room template (the default room's completed
 * from the built-in one); undefined when there is none, when storage cannot be read,
 * when it is not JSON or when it is refused.
 */
export function loadRoomTemplateDraft(id: string, storage: DraftStorage = localStorage): RoomTemplate | undefined {
  let candidate: unknown;
  try {
    const text = storage.getItem(roomTemplateDraftKey(id));
    if (text === null) return undefined;
    candidate = JSON.parse(text);
  } catch {
    return undefined;
  }
  const draft = acceptRoomTemplate(candidate);
  if (!draft) return undefined;
  return draft.id === kDefaultRoomTemplateId ? completeDefaultTemplateDraft(draft) : draft;
}
