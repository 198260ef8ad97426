// The selected record's editor: the Study display choice, name and texts, tags, the
// structured and custom fields, and the rich-text notes. Every change is a `patch`
// of the record store, written by its autosave.
import { useState } from "react";
import { prompt } from "../../app";
import { newId } from "../../records";
import { kCustomFieldTypes, useWorldRecordStore, worldFieldSets, type CustomField, type WorldEntity } from "../../world";
import { SceneEditor } from "../editor";
import { customFieldText, customFieldValue, fieldCaption, mergeTags } from "./recordFields";
import { setStudyDisplay } from "./worldActions";

type Props = { entity: WorldEntity; studyDisplayed: boolean };

const patch = (id: string, partial: Partial<WorldEntity>) => useWorldRecordStore.getState().patch(id, partial);

/** "Add Custom Field": a label, then a type; a cancelled or empty label ends it, a type not among the five adds nothing. */
function askCustomField(): CustomField | null {
  const label = prompt("Custom field label")?.trim() ?? "";
  if (label === "") return null;
  const answer = prompt("Field type: text, textarea, number, boolean or list", "text");
  const type = answer === null || answer === "" ? "text" : answer;
  const known = kCustomFieldTypes.find((word) => word === type);
  return known === undefined ? null : { id: newId("field"), label, type: known };
}

/** A one-line entry whose text, while it has the focus, is kept as typed. */
function TypedEntry({ label, shown, onText }: { label: string; shown: string; onText(text: string): void }) {
  const [typed, setTyped] = useState<string | null>(null);
  return (
    <label className="world-entry">
      <span className="world-caption">{label}</span>
      <input
        type="text"
        value={typed ?? shown}
        onChange={(event) => {
          setTyped(event.target.value);
          onText(event.target.value);
        }}
        onBlur={() => setTyped(null)}
      />
    </label>
  );
}

export function WorldRecordEditor({ entity, studyDisplayed }: Props) {
  // The record keeps its last non-empty name while the entry is cleared.
  const [nameCleared, setNameCleared] = useState(false);
  const { id } = entity;
  const setField = (key: string, value: WorldEntity["fields"][string]) => patch(id, { fields: { ...entity.fields, [key]: value } });

  const removeField = (field: CustomField) => {
    const { [field.id]: _removed, ...fields } = entity.fields;
    patch(id, { customFields: entity.customFields.filter((own) => own.id !== field.id), fields });
  };

  return (
    <form className="world-record-editor" onSubmit={(event) => event.preventDefault()}>
      {(entity.type === "character" || entity.type === "location") && (
        <label className="world-study-display">
          <input type="checkbox" checked={studyDisplayed} onChange={(event) => setStudyDisplay(entity, event.target.checked)} />
          <span className="world-caption">
            {entity.type === "character" ? "Display this character in the Study photograph" : "Display this Place in the Study"}
          </span>
        </label>
      )}
      <div className="world-entries">
        <label className="world-entry">
          <span className="world-caption">Name</span>
          <input
            type="text"
            value={nameCleared ? "" : entity.name}
            onChange={(event) => {
              const name = event.target.value;
              setNameCleared(name === "");
              if (name !== "") patch(id, { name });
            }}
            onBlur={() => setNameCleared(false)}
          />
        </label>
        <label className="world-entry">
          <span className="world-caption">Subtitle</span>
          <input type="text" value={entity.subtitle ?? ""} onChange={(event) => patch(id, { subtitle: event.target.value })} />
        </label>
        <label className="world-entry">
          <span className="world-caption">Summary</span>
          <textarea value={entity.summary ?? ""} onChange={(event) => patch(id, { summary: event.target.value })} />
        </label>
        <label className="world-entry">
          <span className="world-caption">Category</span>
          <input type="text" value={entity.category ?? ""} onChange={(event) => patch(id, { category: event.target.value })} />
        </label>
        <TypedEntry label="Tags" shown={entity.tags.join(", ")} onText={(text) => patch(id, { tags: mergeTags(text) })} />
      </div>
      <details open className="world-section">
        <summary className="world-caption">Structured fields</summary>
        <button
          type="button"
          onClick={() => {
            const field = askCustomField();
            if (field !== null) patch(id, { customFields: [...entity.customFields, field] });
          }}
        >
          Add Custom Field
        </button>
        <div className="world-entries">
          {worldFieldSets[entity.type].map((key) => {
            const value = entity.fields[key];
            return (
              <label key={key} className="world-entry">
                <span className="world-caption">{fieldCaption(key)}</span>
                <textarea
                  value={value === undefined || value === null ? "" : String(value)}
                  onChange={(event) => setField(key, event.target.value)}
                />
              </label>
            );
          })}
          {entity.customFields.map((field) => (
            <div key={field.id} className="world-custom-field">
              <TypedEntry
                label={field.label}
                shown={customFieldText(entity.fields[field.id])}
                onText={(text) => setField(field.id, customFieldValue(field.type, text))}
              />
              <button type="button" onClick={() => removeField(field)}>
                Remove field
              </button>
            </div>
          ))}
        </div>
      </details>
      <details open className="world-section">
        <summary className="world-caption">Rich-text notes</summary>
        <SceneEditor key={id} content={entity.content} onChange={(content) => patch(id, { content })} />
      </details>
    </form>
  );
}
