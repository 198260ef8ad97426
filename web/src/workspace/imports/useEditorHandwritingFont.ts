// The imported font the scene editor's toolbar offers for the open project.
import { useMemo } from "react";
import type { ProjectGraph } from "../../project";
import type { ImportedFontChoice } from "../editor";
import { readBookTheme } from "./bookTheme";
import { useHandwritingFont } from "./useHandwritingFont";

/** The font's family id and display name while it is in use, else null. */
export function useEditorHandwritingFont(graph: Pick<ProjectGraph, "bookSettings" | "root">): ImportedFontChoice | null {
  const theme = useMemo(() => readBookTheme(graph.bookSettings), [graph.bookSettings]);
  const { family } = useHandwritingFont(theme, graph.root);
  const font = theme.handwrittenTextFont;
  return family === null || font === undefined ? null : { familyId: family, displayName: font.displayName };
}
