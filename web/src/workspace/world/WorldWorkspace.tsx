// The world view: the browser, the selected record's editor under Back and Forward,
// and the record's folio, in three columns.
import { useState } from "react";
import type { ProjectGraph } from "../../project";
import { filterWorldSummaries, useWorldRecordStore } from "../../world";
import { useImagesStore } from "../images";
import { EntityFolio } from "./EntityFolio";
import { WorldBrowser } from "./WorldBrowser";
import { WorldRecordEditor } from "./WorldRecordEditor";
import { WorldRecordMediaLibrary } from "./WorldRecordMediaLibrary";
import { goBack, goForward } from "./worldActions";
import "./world.css";

export function WorldWorkspace({ graph }: { graph: ProjectGraph }) {
  // The search lives with the view, not in the session.
  const [query, setQuery] = useState("");
  const entity = useWorldRecordStore((state) =>
    state.selectedEntityId === null ? undefined : state.entities.get(state.selectedEntityId),
  );
  const library = useImagesStore((state) => state.library);
  const { session } = graph;
  const type = session.activeWorldType;
  const summaries = filterWorldSummaries(graph.worldIndex, { query, type });
  const studyDisplayed =
    entity !== undefined &&
    (entity.type === "character" ? session.studyPortraitCharacterId === entity.id : session.studyPlaceId === entity.id);

  return (
    <div className="world-workspace">
      <WorldBrowser query={query} onQuery={setQuery} type={type} summaries={summaries} selectedId={entity?.id ?? null} />
      <section className="world-main">
        <nav className="world-navigation">
          <button type="button" onClick={() => void goBack()}>
            Back
          </button>
          <button type="button" onClick={() => void goForward()}>
            Forward
          </button>
          <span className="world-navigation-type">{entity?.type ?? "Worldbuilding Library"}</span>
        </nav>
        {entity === undefined ? (
          <div className="world-empty">
            <h2>Build your world</h2>
            <p>Create characters, locations, lore and magic records.</p>
          </div>
        ) : (
          <WorldRecordEditor key={entity.id} entity={entity} studyDisplayed={studyDisplayed} />
        )}
      </section>
      {entity === undefined ? <aside className="entity-folio" /> : <EntityFolio entity={entity} graph={graph} />}
      {library === "world-record" && entity !== undefined && <WorldRecordMediaLibrary />}
    </div>
  );
}
