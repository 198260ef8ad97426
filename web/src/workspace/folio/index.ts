// The folio's door: the active scene's right-hand panel.
export { ActiveSceneFolio } from "./ActiveSceneFolio";
