// Template ids: the default room, retired ids, and the ids of installed Studies.
import { kDefaultRoomTemplateId } from "../project";

export { kDefaultRoomTemplateId };

const kRetiredIds = new Set(["", "alternate-placeholder", "classic-study", "new-study"]);
const kInstalledPrefix = "installed:";

/** `id`, or the default id for the empty id and the retired ids. */
export function canonicalRoomTemplateId(id: string): string {
  return kRetiredIds.has(id) ? kDefaultRoomTemplateId : id;
}

/** The template id of the installed Study `themeId`: "installed:{themeId}". */
export function installedRoomTemplateId(themeId: string): string {
  return kInstalledPrefix + themeId;
}

/**
 * The theme id inside an installed template id: the text after "installed:" up to
 * the next ":". Undefined when `id` does not begin with "installed:" or that text is empty.
 */
export function installedThemeIdOf(id: string): string | undefined {
  if (!id.startsWith(kInstalledPrefix)) return undefined;
  const themeId = id.slice(kInstalledPrefix.length).split(":")[0];
  return themeId ? themeId : undefined;
}
