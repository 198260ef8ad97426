// The page's module script. Everything the front end defines is imported first;
// mounting the root component is the last step.
import "./styles";
import { mountRoot } from "./app";
import { App } from "./workspace";

const container = document.getElementById("root");
if (container === null) throw new Error("The page has no #root element to mount into");
mountRoot(container, App);
