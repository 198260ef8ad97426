// The page's module script. Everything the front end defines is imported first;
// mounting the root component comes before the last steps: once the first screen is
// drawn, the Study's code with the scene editor's, the Study's faces and the record
// readers are warmed, each in a task of its own, so that a click in between waits for
// one of them at most.
import { warmFonts } from "./styles";
import { mountRoot } from "./app";
import { warmProjectReading } from "./project";
import { studyFonts, warmStudyCode } from "./study";
import { App, warmUpEditor } from "./workspace";

const container = document.getElementById("root");
if (container === null) throw new Error("The page has no #root element to mount into");
mountRoot(container, App);
requestAnimationFrame(() => {
  setTimeout(() => warmStudyCode(warmUpEditor()), 0);
  setTimeout(() => warmFonts(studyFonts()), 0);
  setTimeout(() => void warmProjectReading(), 0);
});
