// The engine sets up a font face the first time it lays out text in it at a given size,
// and a face the system lacks first costs a walk through its fallbacks. A screen that
// draws in several new faces at once (the Study, which every opening shows) waited tens
// of milliseconds on that. One hidden line in each face, laid out while an earlier screen
// sits idle, pays it before the writer asks for the screen.

// Letters, figures and the punctuation of titles and counts.
const kSample = "Aa Zz 0123456789 ,.:;!? “ ” ’ — ·";

/** Lays out a hidden line in each CSS `font` value of `fonts`, then removes them; a failure only means no head start. */
export function warmFonts(fonts: readonly string[]): void {
  try {
    const host = document.createElement("div");
    host.setAttribute("aria-hidden", "true");
    host.style.cssText = "position: fixed; top: 0; left: -10000px; visibility: hidden; white-space: nowrap";
    for (const font of fonts) {
      const line = document.createElement("div");
      line.style.font = font;
      line.textContent = kSample;
      host.append(line);
    }
    document.body.append(host);
    // Reading a size lays the lines out now, in this task.
    host.getBoundingClientRect();
    host.remove();
  } catch {
    // The screen sets its faces up itself when it is drawn.
  }
}
