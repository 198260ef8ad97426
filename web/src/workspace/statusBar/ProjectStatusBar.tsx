// The status bar of the open project, wired to the project store. The bar renders again
// only when the scene, its title, the mode or the spread changes; the figures that move
// as the writer types are written in by the store itself.
import { memo, useCallback } from "react";
import { selectProjectWords, selectSaveStatus, useProjectStore, type ProjectStoreState } from "../../project";
import { StatusBar } from "./StatusBar";
import { chapterWords, formatCount, spreadText } from "./statusFigures";
import { useStoreText } from "./storeText";

type Props = {
  sceneId: string;
  /** The Open Book's current spread and spread count; none until pagination publishes them. */
  spreadIndex?: number;
  spreadCount?: number;
};

const sceneWordsText = (words: number) => `Scene ${formatCount(words)} words`;
const chapterWordsText = (words: number) => `Chapter ${formatCount(words)}`;
const projectWordsText = (words: number) => `Project ${formatCount(words)}`;
const asWritten = (text: string) => text;

export const ProjectStatusBar = memo(function ProjectStatusBar({ sceneId, spreadIndex = 0, spreadCount = 0 }: Props) {
  const sceneTitle = useProjectStore((state) => state.graph?.scenes.get(sceneId)?.title ?? "");
  const inBook = useProjectStore((state) => state.graph?.session.workspaceMode === "book");
  const sceneWords = useStoreText(
    useCallback((state: ProjectStoreState) => state.graph?.scenes.get(sceneId)?.statistics.wordCount ?? 0, [sceneId]),
    sceneWordsText,
  );
  const chapter = useStoreText(
    useCallback((state: ProjectStoreState) => {
      const graph = state.graph;
      return graph === null ? 0 : chapterWords(graph, graph.scenes.get(sceneId)?.chapterId);
    }, [sceneId]),
    chapterWordsText,
  );
  const projectWords = useStoreText(selectProjectWords, projectWordsText);
  const saveStatus = useStoreText(selectSaveStatus, asWritten, true);
  return (
    <StatusBar
      sceneTitle={sceneTitle}
      figures={{ sceneWords, chapterWords: chapter, projectWords, saveStatus }}
      {...(inBook ? { spread: spreadText(spreadIndex, spreadCount) } : {})}
    />
  );
});
