// The status bar of the open project, wired to the project store. Each figure is
// selected as a number or a string, so that the bar renders again only when one of
// them moves.
import { memo } from "react";
import { selectProjectWords, selectSaveStatus, useProjectStore } from "../../project";
import { StatusBar } from "./StatusBar";
import { chapterWords, spreadText } from "./statusFigures";

type Props = {
  sceneId: string;
  /** The Open Book's current spread and spread count; none until pagination publishes them. */
  spreadIndex?: number;
  spreadCount?: number;
};

export const ProjectStatusBar = memo(function ProjectStatusBar({ sceneId, spreadIndex = 0, spreadCount = 0 }: Props) {
  const saveStatus = useProjectStore(selectSaveStatus);
  const projectWords = useProjectStore(selectProjectWords);
  const sceneTitle = useProjectStore((state) => state.graph?.scenes.get(sceneId)?.title ?? "");
  const sceneWords = useProjectStore((state) => state.graph?.scenes.get(sceneId)?.statistics.wordCount ?? 0);
  const chapter = useProjectStore((state) => {
    const graph = state.graph;
    return graph === null ? 0 : chapterWords(graph, graph.scenes.get(sceneId)?.chapterId);
  });
  const inBook = useProjectStore((state) => state.graph?.session.workspaceMode === "book");
  return (
    <StatusBar
      sceneTitle={sceneTitle}
      sceneWords={sceneWords}
      chapterWords={chapter}
      projectWords={projectWords}
      saveStatus={saveStatus}
      {...(inBook ? { spread: spreadText(spreadIndex, spreadCount) } : {})}
    />
  );
});
