import { describe, expect, it } from "vitest";
import { hotspotIdentities, kRoomTemplateFeatures } from ".";

describe("the hotspot identities", () => {
  it("lists the nineteen identities in order, with feature, name, descriptor, requirement and fallback", () => {
    expect(
      hotspotIdentities.map(({ id, feature, name, descriptor, requirement, fallback }) =>
        [id, feature, name, descriptor ?? null, requirement, fallback].join(" | "),
      ),
    ).toEqual([
      "study.chair | writing | Chair / writing entrance | Write | required | feature-menu",
      "study.manuscript | open-book | Manuscript / typewriter | Manuscript | required | feature-menu",
      "project-maps | atlas | Globe or map cabinet | Story Atlas | recommended | feature-menu",
      "featured-character | characters | Character portrait | Characters | recommended | feature-menu",
      "study.placesPainting | places | Places object | Places | recommended | feature-menu",
      "study.timelineClock | timeline | Timeline clock | Timeline | recommended | feature-menu",
      "study.loreBook | lore | Lore volume | Lore | recommended | feature-menu",
      "study.researchStack | research | Research stack | Research | recommended | feature-menu",
      "study.notesJournal | notes | Memory drawer / journal | Notes | recommended | feature-menu",
      "study.storyThreads | story-threads | Story-thread markers | Story Threads | recommended | feature-menu",
      "study.itemsDrawer | items | Items drawer | Items & Artefacts | optional | feature-menu",
      "study.organisationsFolio | organisations | Organisations folio | Organisations | optional | feature-menu",
      "study.archiveCabinet | archive | Story World cabinet | Story World | recommended | feature-menu",
      "study.settings | settings | Project settings | Settings | optional | feature-menu",
      "study.export | export | Publication / export object | Export | optional | feature-menu",
      "study.sound | sound | Ambient sound control | Sound | optional | feature-menu",
      "study.desk | decorative | Desk |  | decorative | unsupported-warning",
      "study.fireplace | decorative | Fireplace |  | decorative | unsupported-warning",
      "study.window | decorative | Window |  | decorative | unsupported-warning",
    ]);
  });

  it("covers the seventeen features in their order", () => {
    expect(kRoomTemplateFeatures).toHaveLength(17);
    expect([...new Set(hotspotIdentities.map((identity) => identity.feature))]).toEqual(kRoomTemplateFeatures);
  });
});
