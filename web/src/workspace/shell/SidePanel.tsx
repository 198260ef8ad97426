// A side panel of the workspace grid: its content, and beneath it the labelled slider
// that sets the panel's width in the session.
import { memo, type ReactNode } from "react";
import { setPanelWidth } from "./workspaceActions";

type Props = {
  className: string;
  collapsed: boolean;
  widthKey: "navigatorWidth" | "folioWidth";
  width: number;
  min: number;
  max: number;
  label: string;
  children: ReactNode;
};

/** Memoised: with its content element kept by the shell, a key press passes it by. */
export const SidePanel = memo(function SidePanel({ className, collapsed, widthKey, width, min, max, label, children }: Props) {
  return (
    <aside className={collapsed ? `${className} collapsed` : className}>
      {children}
      <label className="panel-resizer-label">
        {label}
        <input
          className="panel-resizer"
          type="range"
          min={min}
          max={max}
          step={1}
          value={width}
          onChange={(event) => setPanelWidth(widthKey, Number(event.target.value))}
        />
      </label>
    </aside>
  );
});
