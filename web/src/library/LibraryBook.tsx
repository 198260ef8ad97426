// One book on the library shelf.
import type { CSSProperties } from "react";
import { BookMenu } from "./BookMenu";
import { coverColours } from "./coverColours";
import { formatLastOpened } from "./formatLastOpened";
import type { RecentProject } from "./recentProjects";

type Props = {
  entry: RecentProject;
  onOpen(path: string): void;
  onLocate(entry: RecentProject): void;
  onRemove(entry: RecentProject): void;
};

export function LibraryBook({ entry, onOpen, onLocate, onRemove }: Props) {
  const { cover, spine } = coverColours(entry);
  const showAuthor = entry.author !== undefined && entry.author !== "" && entry.author.toLowerCase() !== entry.title.toLowerCase();
  return (
    <li className={entry.missing ? "library-book missing" : "library-book"}>
      <button
        type="button"
        className="library-book-face"
        style={{ "--cover": cover, "--spine": spine } as CSSProperties}
        disabled={entry.missing}
        onClick={() => onOpen(entry.path)}
      >
        <span className="library-book-ornament" aria-hidden="true">
          ✦
        </span>
        <span className="library-book-title">{entry.title}</span>
        {showAuthor && <span className="library-book-author">{entry.author}</span>}
        <span className="library-book-meta">
          {(entry.wordCount ?? 0).toLocaleString()} words
          <br />
          Last opened {formatLastOpened(entry.lastOpenedAt)}
        </span>
        {entry.missing && <span className="library-book-missing">Project folder unavailable</span>}
      </button>
      <BookMenu entry={entry} onOpen={onOpen} onLocate={onLocate} onRemove={onRemove} />
    </li>
  );
}
