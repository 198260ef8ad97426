// The navigator's door: the manuscript panel and what its buttons and shortcuts do.
export { ProjectNavigator } from "./ProjectNavigator";
export { addChapter, addScene, addSceneBesideActive } from "./navigatorActions";
