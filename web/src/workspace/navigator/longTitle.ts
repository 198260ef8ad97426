// Titles in the navigator end in an ellipsis only while they do not fit their box. The
// clip an ellipsis needs cut each row into more pieces for the browser to lay into
// layers at every frame, typing's frames included: with a long novel's rows shown,
// clipping every title cost about 0.16 ms a key, and nearly every title fits.
import { useLayoutEffect, useRef } from "react";

/** On a title whose text runs past its box: it clips to an ellipsis. */
const kLongTitleClass = "title-long";

// The scroll width holds the whole text whether the title is clipped or not.
function mark(element: HTMLElement): void {
  element.classList.toggle(kLongTitleClass, element.scrollWidth > element.clientWidth);
}

/** A ref for a title element that carries `kLongTitleClass` exactly while `text` does not fit in it. */
export function useLongTitle<T extends HTMLElement>(text: string) {
  const ref = useRef<T>(null);
  // The box follows the panel's width; the observer reports each new size before it is painted.
  useLayoutEffect(() => {
    const element = ref.current;
    if (element === null) return;
    const observer = new ResizeObserver(() => mark(element));
    observer.observe(element);
    return () => observer.disconnect();
  }, []);
  // A new text in the same box.
  useLayoutEffect(() => {
    if (ref.current !== null) mark(ref.current);
  }, [text]);
  return ref;
}
