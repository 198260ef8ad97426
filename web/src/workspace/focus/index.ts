// The door of focus mode and the soundscapes.
export { WickglassControls } from "./WickglassControls";
export { useSoundscapeSync } from "./useSoundscapeSync";
export { useFocusStore } from "./focusStore";
export { adoptProjectSoundscape, chooseSoundscape, exitFocusMode, setFocusMode, toggleFocusMode } from "./focusActions";
export { wantsParagraphFocus, wickglassClassNames, wickglassStyle } from "./wickglassLook";
export { stopSoundscape, syncSoundscape } from "./soundscapePlayer";
export { builtInSoundscapes, findSoundscape, studySoundscapes } from "./soundscapes";
export type { Soundscape } from "./soundscapes";
export { loadWritingPreferences, saveWritingPreferences } from "./writingPreferences";
export type { WritingPreferences } from "./writingPreferences";
