// Where each of the Study's features leads in the workspace.
import type { Session, WorkspaceMode } from "../../project";
import type { StudyFeatureExit } from "../../study";

type Exit = { workspaceMode: WorkspaceMode; activeWorldType?: Session["activeWorldType"] };

const kExits: Record<StudyFeatureExit, Exit> = {
  atlas: { workspaceMode: "atlas" },
  characters: { workspaceMode: "world", activeWorldType: "character" },
  places: { workspaceMode: "world", activeWorldType: "location" },
  timeline: { workspaceMode: "timeline" },
  lore: { workspaceMode: "world", activeWorldType: "lore" },
  items: { workspaceMode: "world", activeWorldType: "lore" },
  organisations: { workspaceMode: "world", activeWorldType: "lore" },
  research: { workspaceMode: "archive" },
  notes: { workspaceMode: "archive" },
  "story-threads": { workspaceMode: "archive" },
  archive: { workspaceMode: "archive" },
  settings: { workspaceMode: "design" },
  export: { workspaceMode: "export" },
};

/** The session change that shows `feature`'s view once the Study is left. */
export function studyFeatureExit(feature: StudyFeatureExit): Exit {
  return kExits[feature];
}
