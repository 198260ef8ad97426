// The page's module script. Everything the front end defines is imported first;
// mounting the root component is the last step but one: once the first screen is
// drawn, the editor's code is warmed.
import "./styles";
import { mountRoot } from "./app";
import { App, warmEditorCode } from "./workspace";

const container = document.getElementById("root");
if (container === null) throw new Error("The page has no #root element to mount into");
mountRoot(container, App);
requestAnimationFrame(() => setTimeout(warmEditorCode, 0));
