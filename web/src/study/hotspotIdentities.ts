// The catalogue of hotspot identities that validation, the Features menu and the
// room-template editor use, in their fixed order.
import type { RoomTemplateFeature } from "./roomTemplate";

export type HotspotRequirement = "required" | "recommended" | "optional" | "decorative";

export interface HotspotIdentity {
  readonly id: string;
  readonly feature: RoomTemplateFeature;
  readonly name: string;
  /** The hint beside the hotspot; none for the decorative identities. */
  readonly descriptor?: string;
  readonly requirement: HotspotRequirement;
  /** Stored only: the Features menu lists every non-decorative identity anyway. */
  readonly fallback: "feature-menu" | "unsupported-warning";
}

function listed(
  id: string,
  feature: RoomTemplateFeature,
  name: string,
  descriptor: string,
  requirement: Exclude<HotspotRequirement, "decorative">,
): HotspotIdentity {
  return { id, feature, name, descriptor, requirement, fallback: "feature-menu" };
}

function decorative(id: string, name: string): HotspotIdentity {
  return { id, feature: "decorative", name, requirement: "decorative", fallback: "unsupported-warning" };
}

export const hotspotIdentities: readonly HotspotIdentity[] = [
  listed("study.chair", "writing", "Chair / writing entrance", "Write", "required"),
  listed("study.manuscript", "open-book", "Manuscript / typewriter", "Manuscript", "required"),
  listed("project-maps", "atlas", "Globe or map cabinet", "Story Atlas", "recommended"),
  listed("featured-character", "characters", "Character portrait", "Characters", "recommended"),
  listed("study.placesPainting", "places", "Places object", "Places", "recommended"),
  listed("study.timelineClock", "timeline", "Timeline clock", "Timeline", "recommended"),
  listed("study.loreBook", "lore", "Lore volume", "Lore", "recommended"),
  listed("study.researchStack", "research", "Research stack", "Research", "recommended"),
  listed("study.notesJournal", "notes", "Memory drawer / journal", "Notes", "recommended"),
  listed("study.storyThreads", "story-threads", "Story-thread markers", "Story Threads", "recommended"),
  listed("study.itemsDrawer", "items", "Items drawer", "Items & Artefacts", "optional"),
  listed("study.organisationsFolio", "organisations", "Organisations folio", "Organisations", "optional"),
  listed("study.archiveCabinet", "archive", "Story World cabinet", "Story World", "recommended"),
  listed("study.settings", "settings", "Project settings", "Settings", "optional"),
  listed("study.export", "export", "Publication / export object", "Export", "optional"),
  listed("study.sound", "sound", "Ambient sound control", "Sound", "optional"),
  decorative("study.desk", "Desk"),
  decorative("study.fireplace", "Fireplace"),
  decorative("study.window", "Window"),
];
