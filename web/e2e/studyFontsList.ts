// Put into the application's page by study.test.mjs: the faces the page warms for the
// Study, as `window.__vwStudyFonts`.
import { studyFonts } from "../src/study";

(window as unknown as { __vwStudyFonts: string[] }).__vwStudyFonts = studyFonts();
