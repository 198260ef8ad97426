// The world view's left column: the search entry, the type buttons, "New …" and the
// list of records, each with its duplicate and delete buttons.
import { kWorldTypeFilters, type WorldSummary, type WorldTypeFilter } from "../../world";
import { createWorldRecord, deleteWorldRecord, duplicateWorldRecord, openWorldRecord, setWorldType } from "./worldActions";

type Props = {
  query: string;
  onQuery(query: string): void;
  type: WorldTypeFilter;
  summaries: readonly WorldSummary[];
  selectedId: string | null;
};

export function WorldBrowser({ query, onQuery, type, summaries, selectedId }: Props) {
  return (
    <aside className="world-browser">
      <h2>World</h2>
      <input
        type="search"
        aria-label="Search world"
        placeholder="Search records"
        value={query}
        onChange={(event) => onQuery(event.target.value)}
      />
      <div className="world-type-buttons">
        {kWorldTypeFilters.map((filter) => (
          <button key={filter} type="button" className={filter === type ? "active" : undefined} onClick={() => setWorldType(filter)}>
            {filter}
          </button>
        ))}
      </div>
      <button type="button" className="world-new-record" onClick={() => void createWorldRecord(type === "all" ? "character" : type)}>
        {type === "all" ? "New record" : `New ${type}`}
      </button>
      <ul className="world-record-list" role="listbox" aria-label="World records">
        {summaries.map((summary) => (
          <li
            key={summary.id}
            role="option"
            aria-selected={summary.id === selectedId}
            tabIndex={0}
            className="world-record-entry"
            onDoubleClick={() => void openWorldRecord(summary.id)}
            onKeyDown={(event) => {
              if (event.key === "Enter" && event.target === event.currentTarget) void openWorldRecord(summary.id);
            }}
          >
            <span className="world-record-open" onClick={() => void openWorldRecord(summary.id)}>
              <strong>{summary.name}</strong>
              <small>
                {summary.type}
                {summary.category === undefined || summary.category === "" ? "" : ` · ${summary.category}`}
              </small>
            </span>
            <button
              type="button"
              className="world-record-action"
              title="Duplicate"
              aria-label={`Duplicate ${summary.name}`}
              onClick={() => void duplicateWorldRecord(summary.id)}
            >
              ⧉
            </button>
            <button
              type="button"
              className="world-record-action danger"
              title="Delete"
              aria-label={`Delete ${summary.name}`}
              onClick={() => void deleteWorldRecord(summary.id)}
            >
              ×
            </button>
          </li>
        ))}
      </ul>
    </aside>
  );
}
