// The room list (built-in, registered and installed rooms) and the resolution of the
// Session's active template id into the room to show.
import { acceptRoomTemplate } from "./acceptRoomTemplate";
import { builtInRoomTemplates, kDefaultRoomTemplate } from "./builtInRoomTemplates";
import { loadInstalledRoomTemplates } from "./installedStudies";
import type { RoomTemplate } from "./roomTemplate";
import { loadRoomTemplateDraft } from "./roomTemplateDrafts";
import { canonicalRoomTemplateId, installedRoomTemplateId, installedThemeIdOf } from "./roomTemplateIds";

export const kRoomTemplateRegistryAddress = "/room-templates/registry.json";

async function fetchJson(address: string): Promise<unknown> {
  const reply = await fetch(address);
  if (!reply.ok) throw new Error(`Could not fetch ${address}`);
  return reply.json();
}

/**
 * The templates the registry file lists, accepted, in registry order, without those
 * that reuse a built-in id. Rejects when the registry or any entry cannot be fetched
 * or read as JSON, or the registry is not a list of addresses.
 */
async function loadRegisteredTemplates(): Promise<RoomTemplate[]> {
  const addresses = await fetchJson(kRoomTemplateRegistryAddress);
  if (!Array.isArray(addresses) || !addresses.every((address) => typeof address === "string")) {
    throw new Error("The room-template registry is not a list of addresses");
  }
  const candidates = await Promise.all(addresses.map(fetchJson));
  const builtInIds = new Set(builtInRoomTemplates.map((template) => template.id));
  return candidates.flatMap((candidate) => {
    const template = acceptRoomTemplate(candidate);
    return template && !builtInIds.has(template.id) ? [template] : [];
  });
}

/**
 * The room list: the built-in templates, the registered ones and the installed ones,
 * in that order. A registry that cannot be read is skipped whole, an entry that is
 * refused alone; a failure to list the installed Studies leaves them out. Never rejects.
 */
export async function loadRoomTemplateRegistry(): Promise<RoomTemplate[]> {
  const [registered, installed] = await Promise.all([
    loadRegisteredTemplates().catch((): RoomTemplate[] => []),
    loadInstalledRoomTemplates().catch((): RoomTemplate[] => []),
  ]);
  return [...builtInRoomTemplates, ...registered, ...installed];
}

export interface ResolvedRoomTemplate {
  readonly template: RoomTemplate;
  /** True when the id named no known room and the default is shown instead. */
  readonly fallback: boolean;
}

/**
 * The room `id` names: its saved draft, else the template of that id in the room list
 * ("installed:{theme}:…" finds the installed theme), else the default room with the
 * fallback flag set.
 */
export async function resolveRoomTemplate(id: string): Promise<ResolvedRoomTemplate> {
  const canonical = canonicalRoomTemplateId(id);
  const draft = loadRoomTemplateDraft(canonical);
  if (draft) return { template: draft, fallback: false };
  const themeId = installedThemeIdOf(canonical);
  const wanted = themeId === undefined ? canonical : installedRoomTemplateId(themeId);
  const found = (await loadRoomTemplateRegistry()).find((template) => template.id === wanted);
  return found ? { template: found, fallback: false } : { template: kDefaultRoomTemplate, fallback: true };
}
