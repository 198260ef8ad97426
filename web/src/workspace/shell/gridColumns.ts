// The shell grid's three columns: navigator, main view, folio.
import type { Session, WorkspaceMode } from "../../project";

/** Modes whose views fill the width: both side panels fold away. */
export const kFullWidthModes: ReadonlySet<WorkspaceMode> = new Set([
  "world", "archive", "atlas", "timeline", "design", "export", "challenge",
]);

export type GridLayout = { columns: string; navigatorCollapsed: boolean; folioCollapsed: boolean };

/**
 * The columns for `session`: "0 minmax(460px,1fr) 0" with both panels collapsed in the
 * full-width modes; otherwise each panel at its stored width, or 0 while collapsed.
 */
export function gridLayout(
  session: Pick<Session, "workspaceMode" | "navigatorWidth" | "folioWidth" | "navigatorCollapsed" | "folioCollapsed">,
): GridLayout {
  if (kFullWidthModes.has(session.workspaceMode)) {
    return { columns: "0 minmax(460px,1fr) 0", navigatorCollapsed: true, folioCollapsed: true };
  }
  const navigator = session.navigatorCollapsed ? 0 : session.navigatorWidth;
  const folio = session.folioCollapsed ? 0 : session.folioWidth;
  return {
    columns: `${navigator}px minmax(460px,1fr) ${folio}px`,
    navigatorCollapsed: session.navigatorCollapsed,
    folioCollapsed: session.folioCollapsed,
  };
}
