// The card that offers the book last worked on, or welcomes a writer who has none.
import { formatLastOpened } from "./formatLastOpened";
import { ProjectCover } from "./ProjectCover";
import type { RecentProject } from "./recentProjects";

type Props = {
  entry: RecentProject | undefined;
  onContinue(path: string): void;
  onCreate(): void;
};

export function ContinueCard({ entry, onContinue, onCreate }: Props) {
  if (entry === undefined) {
    return (
      <section className="continue-card continue-card-empty">
        <p className="continue-kicker">Welcome to Vellumwick – Penholm</p>
        <h2>Begin your next story</h2>
        <p>Your books will gather here as you create them.</p>
        <button type="button" onClick={onCreate}>
          Begin a new book
        </button>
      </section>
    );
  }
  return (
    <section className="continue-card">
      <ProjectCover entry={entry} />
      <div className="continue-text">
        <p className="continue-kicker">Continue writing</p>
        <h2>{entry.title}</h2>
        <p className="continue-meta">
          {(entry.wordCount ?? 0).toLocaleString()} words · Last opened {formatLastOpened(entry.lastOpenedAt)}
        </p>
        <button type="button" onClick={() => onContinue(entry.path)}>
          Continue
        </button>
      </div>
    </section>
  );
}
