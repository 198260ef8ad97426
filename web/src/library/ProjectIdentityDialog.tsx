// The book's identity: cover, spine, emblem, bookplate and visual ageing. Every change
// goes to the manifest at once and is saved by the autosave.
import type { CSSProperties } from "react";
import { projectFileUrl, useProjectStore, type ProjectIdentity } from "../project";
import { importProjectEmblem } from "./identityActions";
import "./identity.css";

type Props = { onClose(): void };

type TextKey = "coverTitle" | "subtitle" | "ownerInscription" | "spineText";
type ColourKey = "coverColour" | "spineColour" | "ribbonColour";
type ChoiceKey = "coverMaterial" | "decorativeBorder";

const kTextFields: ReadonlyArray<[TextKey, string]> = [
  ["coverTitle", "Cover title"],
  ["subtitle", "Subtitle"],
  ["ownerInscription", "Author or owner inscription"],
];
const kLevels = ["Fresh", "Gently used", "Well travelled", "Long-kept"] as const;

export function ProjectIdentityDialog({ onClose }: Props) {
  const graph = useProjectStore((state) => state.graph);
  const updateManifest = useProjectStore((state) => state.updateManifest);
  if (graph === null) return null;
  const identity = graph.manifest.identity;
  const change = (patch: Partial<ProjectIdentity>) => updateManifest({ identity: { ...identity, ...patch } });
  const input = (type: "text" | "color", key: TextKey | ColourKey, label: string) => (
    <label key={key}>
      {label}
      <input type={type} value={identity[key]} onChange={(event) => change({ [key]: event.target.value })} />
    </label>
  );
  const choice = <K extends ChoiceKey>(key: K, label: string, values: ReadonlyArray<ProjectIdentity[K]>) => (
    <label>
      {label}
      <select value={identity[key]} onChange={(event) => change({ [key]: event.target.value as ProjectIdentity[K] })}>
        {values.map((value) => (
          <option key={value} value={value}>
            {value}
          </option>
        ))}
      </select>
    </label>
  );
  const removeEmblem = () => {
    const { emblemPath: _removed, ...rest } = identity;
    updateManifest({ identity: rest });
  };

  return (
    <div className="identity-backdrop">
      <div className="identity-dialog" role="dialog" aria-modal="true" aria-label="Project identity">
        <button type="button" className="identity-close" aria-label="Close" onClick={onClose}>
          ×
        </button>
        <h2>Project Identity</h2>
        <div className="identity-body">
          <div
            className={`identity-preview material-${identity.coverMaterial} border-${identity.decorativeBorder}`}
            style={{ background: identity.coverColour, borderColor: identity.spineColour } as CSSProperties}
          >
            {identity.emblemPath !== undefined && (
              <img className="identity-emblem" src={projectFileUrl(graph.root, identity.emblemPath)} alt="Project emblem" />
            )}
            <strong>{identity.coverTitle === "" ? "Untitled" : identity.coverTitle}</strong>
            {identity.subtitle !== "" && <span>{identity.subtitle}</span>}
            {identity.ownerInscription !== "" && <em>{identity.ownerInscription}</em>}
          </div>
          <div className="identity-fields">
            {kTextFields.map(([key, label]) => input("text", key, label))}
            {choice("coverMaterial", "Cover material", ["cloth", "leather", "paper", "wood"])}
            {input("color", "coverColour", "Cover colour")}
            {input("color", "spineColour", "Spine colour")}
            {input("text", "spineText", "Spine text")}
            {choice("decorativeBorder", "Decorative border", ["none", "single", "double", "ornate"])}
            {input("color", "ribbonColour", "Ribbon colour")}
            <label>
              Bookplate text
              <textarea value={identity.bookplateText} onChange={(event) => change({ bookplateText: event.target.value })} />
            </label>
            <fieldset className="identity-ageing">
              <legend>Subtle project ageing</legend>
              <label>
                Ageing mode
                <select
                  value={identity.ageing.mode}
                  onChange={(event) =>
                    change({ ageing: { ...identity.ageing, mode: event.target.value as ProjectIdentity["ageing"]["mode"] } })
                  }
                >
                  <option value="off">Off</option>
                  <option value="automatic">Automatic and subtle</option>
                  <option value="manual">Manual</option>
                </select>
              </label>
              {identity.ageing.mode === "manual" && (
                <label>
                  Manual level
                  <select
                    value={identity.ageing.manualLevel}
                    onChange={(event) =>
                      change({
                        ageing: { ...identity.ageing, manualLevel: Number(event.target.value) as ProjectIdentity["ageing"]["manualLevel"] },
                      })
                    }
                  >
                    {kLevels.map((label, level) => (
                      <option key={label} value={level}>
                        {label}
                      </option>
                    ))}
                  </select>
                </label>
              )}
              <button type="button" onClick={() => change({ ageing: { mode: "off", manualLevel: 0 } })}>
                Reset visual ageing
              </button>
              <p className="identity-note">
                Visual only. Reset does not remove writing, sessions, bookmarks, notes, or Story World material.
              </p>
            </fieldset>
            <div className="identity-emblem-actions">
              <button type="button" onClick={() => void importProjectEmblem()}>
                Import emblem…
              </button>
              {identity.emblemPath !== undefined && (
                <button type="button" onClick={removeEmblem}>
                  Remove emblem reference
                </button>
              )}
            </div>
          </div>
        </div>
        <div className="identity-footer">
          <button type="button" onClick={onClose}>
            Done
          </button>
        </div>
      </div>
    </div>
  );
}
