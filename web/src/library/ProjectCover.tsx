// A small book cover in the entry's shelf colours.
import type { CSSProperties } from "react";
import { coverColours } from "./coverColours";
import type { RecentProject } from "./recentProjects";

export function ProjectCover({ entry }: { entry: RecentProject }) {
  const { cover, spine } = coverColours(entry);
  return (
    <div className="project-cover" style={{ "--cover": cover, "--spine": spine } as CSSProperties} aria-hidden="true">
      <span className="project-cover-ornament">✦</span>
      <span className="project-cover-title">{entry.title}</span>
    </div>
  );
}
