// The layout record at opening. A first-version file is migrated in memory here and
// reaches the disk only through the migration, which backs the old file up first.
import { emptyLayoutOverrides, LayoutOverrides, migrateLayoutOverrides } from "../book";
import type { HeldRecord } from "./graph";
import { validated } from "./validation";

export type LayoutsAtOpening = {
  layouts: HeldRecord;
  /** True when the file read was of version 1: the migration must back it up before replacing it. */
  firstVersionFile: boolean;
};

/**
 * A first-version layout file as a version-2 record (`emptyLayoutOverrides` when the
 * result does not validate); `chapterOf` gives a scene's chapter id. Any other
 * layout record stays held exactly as read.
 */
export function layoutsAtOpening(held: HeldRecord, chapterOf: (sceneId: string) => string | undefined): LayoutsAtOpening {
  if (held.state !== "read") return { layouts: held, firstVersionFile: false };
  const json = held.json;
  if (typeof json !== "object" || json === null || (json as { schemaVersion?: unknown }).schemaVersion !== 1) {
    return { layouts: held, firstVersionFile: false };
  }
  let layouts: LayoutOverrides;
  try {
    layouts = validated(LayoutOverrides, migrateLayoutOverrides(json, chapterOf));
  } catch {
    layouts = emptyLayoutOverrides();
  }
  return { layouts: { state: "read", json: layouts }, firstVersionFile: true };
}
