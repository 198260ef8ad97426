// Whether a key press needs any scrolling to keep the caret in view.
//
// ProseMirror finds that out by reading the box of every element from the caret up to
// the window, six layout reads each, at every key press: at the desk, a dozen elements
// deep. Where the sheet scrolls in an area whose size is held by what lies around it
// (size containment: the text cannot make it grow), and that area lies wholly in the
// window, the caret inside the area's box is in view, and nothing above the area has
// to move. Typing keeps the caret there nearly always, so two boxes settle it.
import type { EditorView } from "@tiptap/pm/view";

/** The area the scene's sheet scrolls in (see SceneEditor). */
const kScrollArea = ".draft-scroll-area";

// A computed style is live: kept for its area, it is read again at each key without
// making a new one.
const areaStyles = new WeakMap<Element, CSSStyleDeclaration>();

function hasSizeContainment(element: Element): boolean {
  let style = areaStyles.get(element);
  if (style === undefined) areaStyles.set(element, (style = getComputedStyle(element)));
  const contain = style.contain.split(" ");
  return contain.includes("strict") || contain.includes("size");
}

/**
 * True when the caret (an empty selection) already lies within the box its contained
 * scroll area shows, so that scrolling it into view would move nothing; false when
 * ProseMirror should scroll as it does.
 */
export function caretAlreadyInView(view: EditorView): boolean {
  const { selection } = view.state;
  if (!selection.empty) return false;
  const area = view.dom.parentElement?.closest(kScrollArea);
  if (!(area instanceof HTMLElement) || !hasSizeContainment(area)) return false;
  const box = area.getBoundingClientRect();
  if (box.top < 0 || box.left < 0 || box.bottom > window.innerHeight || box.right > window.innerWidth) return false;
  // The box as ProseMirror takes it: without the scroll bars.
  const caret = view.coordsAtPos(selection.head, 1);
  return (
    caret.top >= box.top &&
    caret.bottom <= box.top + area.clientHeight &&
    caret.left >= box.left &&
    caret.right <= box.left + area.clientWidth
  );
}
