// The book design's handwriting-font section: import, choose, preview and remove the
// project's imported handwriting font.
import { useMemo, useState } from "react";
import type { ProjectGraph } from "../../project";
import { activeHandwritingFamily, readBookTheme, type HandwritingFont } from "./bookTheme";
import { importFont, setHandwritingFont } from "./fontActions";
import { useHandwritingFont } from "./useHandwritingFont";
import "./imports.css";

type Props = { graph: Pick<ProjectGraph, "bookSettings" | "root"> };

export function HandwritingFontSection({ graph }: Props) {
  const theme = useMemo(() => readBookTheme(graph.bookSettings), [graph.bookSettings]);
  const { missing } = useHandwritingFont(theme, graph.root);
  const [notice, setNotice] = useState<string | null>(null);
  const [importing, setImporting] = useState(false);
  const font = theme.handwrittenTextFont;

  const store = (next: HandwritingFont | undefined) => setHandwritingFont(graph, next);

  const runImport = async () => {
    setNotice(null);
    setImporting(true);
    const failure = await importFont(graph);
    setImporting(false);
    if (failure !== null) setNotice(failure);
  };

  return (
    <section className="handwriting-font-section" aria-label="Custom Handwriting Font">
      <h3>Custom Handwriting Font</h3>
      {font === undefined ? (
        <p>The default handwriting font is in use.</p>
      ) : (
        <>
          <label>
            Handwriting and marginalia font
            <select
              value={font.enabled ? "imported" : "default"}
              onChange={(event) => store({ ...font, enabled: event.target.value === "imported" })}
            >
              <option value="imported">Use {font.displayName || font.originalFilename}</option>
              <option value="default">Use default handwriting font</option>
            </select>
          </label>
          <p className="handwriting-font-status">
            {activeHandwritingFamily(theme) !== null
              ? `Active for handwritten marginalia: ${font.displayName}`
              : "Imported font saved, but the default handwriting font is currently active."}
          </p>
          <p className="handwriting-font-preview" style={{ fontFamily: `'${font.familyId}', "Segoe Print", cursive` }}>
            The wickglass burned long after midnight.
          </p>
          {missing && (
            <p className="handwriting-font-missing" role="status">
              The managed handwriting font is missing or unreadable. The default handwriting font is being used.
            </p>
          )}
          <button type="button" onClick={() => store(undefined)}>
            Remove Imported Font
          </button>
        </>
      )}
      <button type="button" disabled={importing} onClick={() => void runImport()}>
        Import TTF or OTF…
      </button>
      {notice !== null && (
        <p className="handwriting-font-notice" role="alert">
          {notice}
        </p>
      )}
      <p className="handwriting-font-note">
        Only import fonts you are licensed or permitted to use. PDF embedding support will be added separately.
      </p>
      <p className="handwriting-font-note">
        Imported handwriting fonts currently appear in Vellumwick: Penholm only. Styled PDF export uses the fallback font.
      </p>
    </section>
  );
}
