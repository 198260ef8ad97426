// The status bar of the open project, wired to the project store.
import { useProjectStore, type ProjectGraph, type Scene } from "../../project";
import { StatusBar } from "./StatusBar";
import { spreadText, statusFigures } from "./statusFigures";

type Props = {
  graph: ProjectGraph;
  scene: Scene;
  /** The Open Book's current spread and spread count; none until pagination publishes them. */
  spreadIndex?: number;
  spreadCount?: number;
};

export function ProjectStatusBar({ graph, scene, spreadIndex = 0, spreadCount = 0 }: Props) {
  const saveStatus = useProjectStore((state) => state.saveStatus);
  const inBook = graph.session.workspaceMode === "book";
  return (
    <StatusBar
      sceneTitle={scene.title}
      {...statusFigures(graph, scene)}
      saveStatus={saveStatus}
      {...(inBook ? { spread: spreadText(spreadIndex, spreadCount) } : {})}
    />
  );
}
