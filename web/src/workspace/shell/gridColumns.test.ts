import { describe, expect, it } from "vitest";
import { defaultSession, type WorkspaceMode } from "../../project";
import { gridLayout } from "./gridColumns";

const session = (patch: Partial<ReturnType<typeof defaultSession>>) => ({ ...defaultSession(), navigatorWidth: 250, folioWidth: 300, ...patch });

describe("gridLayout", () => {
  it.each<WorkspaceMode>(["world", "archive", "atlas", "timeline", "design", "export", "challenge"])(
    "folds both panels away in %s mode, whatever the session says",
    (mode) => {
      expect(gridLayout(session({ workspaceMode: mode }))).toEqual({
        columns: "0 minmax(460px,1fr) 0",
        navigatorCollapsed: true,
        folioCollapsed: true,
      });
    },
  );

  it.each([
    ["draft", false, false, "250px minmax(460px,1fr) 300px"],
    ["book", true, false, "0px minmax(460px,1fr) 300px"],
    ["reactive-desk", false, true, "250px minmax(460px,1fr) 0px"],
  ] as const)("in %s mode uses the stored widths (navigator collapsed %s, folio %s)", (mode, nav, folio, columns) => {
    expect(gridLayout(session({ workspaceMode: mode, navigatorCollapsed: nav, folioCollapsed: folio }))).toEqual({
      columns,
      navigatorCollapsed: nav,
      folioCollapsed: folio,
    });
  });

  it("shows a width above the slider's maximum as stored", () => {
    expect(gridLayout(session({ navigatorWidth: 500 })).columns).toBe("500px minmax(460px,1fr) 300px");
  });
});
