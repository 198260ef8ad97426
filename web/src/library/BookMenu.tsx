// A shelf book's menu: open or locate it, or take it off the list.
import { useEffect, useRef, useState } from "react";
import type { RecentProject } from "./recentProjects";

type Props = {
  entry: RecentProject;
  onOpen(path: string): void;
  onLocate(entry: RecentProject): void;
  onRemove(entry: RecentProject): void;
};

export function BookMenu({ entry, onOpen, onLocate, onRemove }: Props) {
  const [open, setOpen] = useState(false);
  const root = useRef<HTMLDivElement>(null);
  const toggle = useRef<HTMLButtonElement>(null);

  useEffect(() => {
    if (!open) return;
    const onPointerDown = (event: PointerEvent) => {
      if (!root.current?.contains(event.target as Node)) setOpen(false);
    };
    const onKeyDown = (event: KeyboardEvent) => {
      if (event.key !== "Escape") return;
      setOpen(false);
      toggle.current?.focus();
    };
    document.addEventListener("pointerdown", onPointerDown);
    document.addEventListener("keydown", onKeyDown);
    return () => {
      document.removeEventListener("pointerdown", onPointerDown);
      document.removeEventListener("keydown", onKeyDown);
    };
  }, [open]);

  const choose = (action: () => void) => () => {
    setOpen(false);
    action();
  };

  return (
    <div className="book-menu" ref={root}>
      <button
        type="button"
        ref={toggle}
        className="book-menu-toggle"
        aria-label={`More actions for ${entry.title}`}
        aria-expanded={open}
        onClick={() => setOpen(!open)}
      >
        •••
      </button>
      {open && (
        <div className="book-menu-popover" role="menu">
          {entry.missing ? (
            <button type="button" role="menuitem" onClick={choose(() => onLocate(entry))}>
              Locate project
            </button>
          ) : (
            <button type="button" role="menuitem" onClick={choose(() => onOpen(entry.path))}>
              Open
            </button>
          )}
          <button type="button" role="menuitem" onClick={choose(() => onRemove(entry))}>
            Remove from this list
          </button>
        </div>
      )}
    </div>
  );
}
