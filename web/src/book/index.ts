// The book folder's public door.
export {
  emptyLayoutOverrides,
  LayoutDirective,
  LayoutOverrides,
  legacyPresetMap,
  MapLabel,
  migrateLayoutOverrides,
  migrateLegacyPlacement,
  RepairRecord,
} from "./layouts";
export type { PlacementMigration } from "./layouts";
