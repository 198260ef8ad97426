// The status bar of the open project, wired to the project store. Each figure is
// selected as a number, so that the bar renders again only when one of them moves.
import { memo } from "react";
import { selectProjectWords, selectSaveStatus, useProjectStore } from "../../project";
import { StatusBar } from "./StatusBar";
import { chapterWords, spreadText } from "./statusFigures";

type Props = {
  sceneTitle: string;
  sceneWords: number;
  /** The chapter holding the scene; undefined for a loose scene. */
  chapterId: string | undefined;
  /** The Open Book's current spread and spread count; none until pagination publishes them. */
  spreadIndex?: number;
  spreadCount?: number;
};

export const ProjectStatusBar = memo(function ProjectStatusBar({ sceneTitle, sceneWords, chapterId, spreadIndex = 0, spreadCount = 0 }: Props) {
  const saveStatus = useProjectStore(selectSaveStatus);
  const projectWords = useProjectStore(selectProjectWords);
  const chapter = useProjectStore((state) => (state.graph === null ? 0 : chapterWords(state.graph, chapterId)));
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
