// The preview's zoom: steps of a quarter between a tenth and four times, and the zoom
// that fits an image into the window beside the preview's own frame.

export const kZoomMin = 0.1;
export const kZoomMax = 4;
export const kZoomStep = 0.25;

/** One step larger, at most `kZoomMax`. */
export function zoomIn(zoom: number): number {
  return Math.min(kZoomMax, zoom + kZoomStep);
}

/** One step smaller, at least `kZoomMin`. */
export function zoomOut(zoom: number): number {
  return Math.max(kZoomMin, zoom - kZoomStep);
}

/**
 * min(1, (window width − 120) ÷ width, (window height − 170) ÷ height), where an
 * unknown dimension is taken as the window's own.
 */
export function fitZoom(
  width: number | undefined,
  height: number | undefined,
  windowWidth: number,
  windowHeight: number,
): number {
  return Math.min(1, (windowWidth - 120) / (width ?? windowWidth), (windowHeight - 170) / (height ?? windowHeight));
}

/** The zoom as the header shows it: a whole percentage, "30%". */
export function zoomLabel(zoom: number): string {
  return `${Math.round(zoom * 100)}%`;
}
