// The header's focus-mode controls: the "Write by Wickglass" switch and its settings popover.
import { useProjectStore, type SoundscapeId } from "../../project";
import {
  chooseSoundscape,
  currentSoundscape,
  importAudio,
  removeImportedAudio,
  testSound,
  toggleFocusMode,
} from "./focusActions";
import { useFocusStore } from "./focusStore";
import { builtInSoundscapes, soundscapeOptionLabel } from "./soundscapes";
import "./wickglass.css";

export function WickglassControls() {
  const active = useFocusStore((state) => state.wickglassActive);
  const popoverOpen = useFocusStore((state) => state.popoverOpen);
  const setPopoverOpen = useFocusStore((state) => state.setPopoverOpen);
  return (
    <div className="wickglass-controls">
      <button type="button" className={active ? "active" : undefined} onClick={toggleFocusMode}>
        Write by Wickglass
      </button>
      <button type="button" aria-label="Write by Wickglass settings" aria-expanded={popoverOpen} onClick={() => setPopoverOpen(!popoverOpen)}>
        ⚙
      </button>
      {popoverOpen && <WickglassPopover />}
    </div>
  );
}

function WickglassPopover() {
  const preferences = useFocusStore((state) => state.preferences);
  const update = useFocusStore((state) => state.updatePreferences);
  const importing = useFocusStore((state) => state.importing);
  const message = useFocusStore((state) => state.message);
  const imported = useProjectStore((state) => state.graph?.session.importedSoundscape);
  // Re-rendered on every change of the import or the preferences above.
  const choice = currentSoundscape();
  const number = (value: string) => Number(value);

  return (
    <div className="wickglass-popover" role="dialog" aria-label="Write by Wickglass settings">
      <label>
        Focus level
        <select value={preferences.focusLevel} onChange={(event) => update({ focusLevel: event.target.value as "page" | "paragraph" })}>
          <option value="page">Page</option>
          <option value="paragraph">Paragraph</option>
        </select>
      </label>
      <label>
        Surrounding darkness
        <input type="range" min={0.35} max={0.9} step={0.05} value={preferences.darkness} onChange={(event) => update({ darkness: number(event.target.value) })} />
      </label>
      <label>
        Illumination warmth
        <input type="range" min={0} max={0.5} step={0.05} value={preferences.warmth} onChange={(event) => update({ warmth: number(event.target.value) })} />
      </label>
      <label className="wickglass-check">
        <input type="checkbox" checked={preferences.vignette} onChange={(event) => update({ vignette: event.target.checked })} />
        Vignette
      </label>
      <label>
        Soundscape
        <select value={preferences.soundscapeId} onChange={(event) => chooseSoundscape(event.target.value as SoundscapeId)}>
          {builtInSoundscapes.map((soundscape) => (
            <option key={soundscape.id} value={soundscape.id}>
              {soundscapeOptionLabel(soundscape, imported)}
            </option>
          ))}
        </select>
      </label>
      <div className="soundscape-import-actions">
        <button type="button" disabled={importing} onClick={() => void importAudio()}>
          {importing ? "Importing…" : choice.served ? "Replace audio…" : "Import audio…"}
        </button>
        {choice.served && (
          <button type="button" onClick={removeImportedAudio}>
            Remove
          </button>
        )}
        {choice.available && (
          <button type="button" onClick={testSound}>
            Test sound
          </button>
        )}
      </div>
      {choice.served && imported !== undefined && (
        <p className="soundscape-project-audio" title={imported.originalFilename}>
          Using project audio: {imported.displayName}
        </p>
      )}
      {message !== null && (
        <p className="soundscape-error" role="status">
          {message}
        </p>
      )}
      <label className="wickglass-check">
        <input
          type="checkbox"
          checked={preferences.ambientSound && choice.available}
          disabled={!choice.available}
          onChange={(event) => update({ ambientSound: event.target.checked })}
        />
        Play {choice.name} in Write by Wickglass
      </label>
      {!choice.available && <p className="soundscape-missing">No audio is associated with this soundscape yet. Use Import audio to add a licensed file.</p>}
      <label>
        Ambient volume
        <input
          type="range"
          min={0}
          max={0.5}
          step={0.05}
          value={preferences.ambientVolume}
          disabled={!choice.available}
          onChange={(event) => update({ ambientVolume: number(event.target.value) })}
        />
      </label>
      <label className="wickglass-check">
        <input type="checkbox" checked={preferences.reduceMotion} onChange={(event) => update({ reduceMotion: event.target.checked })} />
        Reduce motion
      </label>
    </div>
  );
}
