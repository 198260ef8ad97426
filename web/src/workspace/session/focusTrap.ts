// Keeping the keyboard focus inside a modal dialog.

const kFocusable =
  'button:not([disabled]), input:not([disabled]), select:not([disabled]), textarea:not([disabled]), a[href], [tabindex]:not([tabindex="-1"])';

/** The element Tab or Shift+Tab should move to so that the focus stays in `dialog`, or null to let the browser move it. */
export function wrapTarget(dialog: HTMLElement, shift: boolean, current: Element | null): HTMLElement | null {
  const focusable = [...dialog.querySelectorAll<HTMLElement>(kFocusable)];
  if (focusable.length === 0) return null;
  const first = focusable[0]!;
  const last = focusable[focusable.length - 1]!;
  if (shift && (current === first || !dialog.contains(current))) return last;
  if (!shift && (current === last || !dialog.contains(current))) return first;
  return null;
}
