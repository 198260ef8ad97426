// The mode tabs at the top of the workspace section, as data.
import { memo } from "react";
import type { WorkspaceMode } from "../../project";

type Tab = { label: string; ariaLabel?: string; sets: WorkspaceMode; activeIn: readonly WorkspaceMode[] };

export const kModeTabs: readonly Tab[] = [
  { label: "50K Challenge", sets: "challenge", activeIn: ["challenge"] },
  { label: "Desk", sets: "draft", activeIn: ["draft"] },
  { label: "◈ Reactive Desk", ariaLabel: "Reactive Desk", sets: "reactive-desk", activeIn: ["reactive-desk"] },
  { label: "Open Book", sets: "book", activeIn: ["book"] },
  { label: "Story World", sets: "archive", activeIn: ["world", "archive", "atlas"] },
  { label: "Atlas", sets: "atlas", activeIn: ["atlas"] },
  { label: "Timeline", sets: "timeline", activeIn: ["timeline"] },
  { label: "Book Design", sets: "design", activeIn: ["design"] },
  { label: "Export", sets: "export", activeIn: ["export"] },
];

type Props = { mode: WorkspaceMode; onMode(mode: WorkspaceMode): void };

// Memoised: a key press leaves the mode alone.
export const ModeTabs = memo(function ModeTabs({ mode, onMode }: Props) {
  return (
    <nav className="mode-tabs" aria-label="Workspace modes">
      {kModeTabs.map((tab) => (
        <button
          key={tab.label}
          type="button"
          className={tab.activeIn.includes(mode) ? "active" : undefined}
          aria-label={tab.ariaLabel}
          onClick={() => onMode(tab.sets)}
        >
          {tab.label}
        </button>
      ))}
    </nav>
  );
});
