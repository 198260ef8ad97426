// The handwriting font as the editor and the book views use it: registered with the
// page, and reported missing when the page cannot load a face for it.
import { useEffect, useState } from "react";
import { activeHandwritingFamily, type BookTheme } from "./bookTheme";
import { registerFontFace } from "./fontFace";

export type HandwritingFontUse = { family: string | null; missing: boolean };

/** The family in use for `theme` under `root`, and whether its face failed to load. */
export function useHandwritingFont(theme: BookTheme, root: string): HandwritingFontUse {
  const family = activeHandwritingFamily(theme);
  const font = theme.handwrittenTextFont;
  const [missing, setMissing] = useState(false);
  const fontKey = font === undefined ? "" : JSON.stringify(font);

  useEffect(() => {
    if (font === undefined || family === null) {
      setMissing(false);
      return;
    }
    registerFontFace(font, root);
    if (typeof document.fonts?.load !== "function") return;
    let current = true;
    document.fonts.load(`16px '${family}'`).then(
      (faces) => current && setMissing(faces.length === 0),
      () => current && setMissing(true),
    );
    return () => {
      current = false;
    };
    // eslint-disable-next-line react-hooks/exhaustive-deps -- the font record is compared by its contents, not by identity
  }, [fontKey, family, root]);

  return { family, missing };
}
