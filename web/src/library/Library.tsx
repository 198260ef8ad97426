// The welcome screen shown while no project is open: the book last worked on, the
// shelf of recent books, and the ways to begin, open or leave.
import { useProjectStore } from "../project";
import { ContinueCard } from "./ContinueCard";
import { LibraryBook } from "./LibraryBook";
import { exitProgram, removeFromShelf } from "./libraryActions";
import { useLibraryStore } from "./libraryStore";
import { projectOperations } from "./projectOperations";
import { lastOpenedProject, sortRecentProjects, type RecentProject } from "./recentProjects";
import "./library.css";

export function Library() {
  const recent = useLibraryStore((state) => state.recent);
  const sort = useLibraryStore((state) => state.sort);
  const error = useProjectStore((state) => state.error);
  const books = sortRecentProjects(recent, "", sort);
  const open = (path: string) => void projectOperations.openProject(path);
  const create = () => void projectOperations.createProject();
  const locate = (entry: RecentProject) => void projectOperations.locateProject(entry);

  return (
    <main className="library">
      <header className="opening-header">
        <img className="opening-brand" src="/assets/branding/vellumwick-transparent-v2.png" alt="" />
        <div>
          <h1>Vellumwick – Penholm</h1>
          <p className="opening-release">Release Candidate 0.11.0</p>
          <p className="opening-line">Every story begins with a little light.</p>
          <p className="opening-credit">Made for writers who keep their books close.</p>
        </div>
      </header>
      <ContinueCard entry={lastOpenedProject(recent)} onContinue={open} onCreate={create} />
      <section className="library-shelf" aria-labelledby="library-shelf-heading">
        <div className="library-shelf-heading">
          <h2 id="library-shelf-heading">Your Books</h2>
          <div className="library-actions">
            <button type="button" onClick={create}>
              <span aria-hidden="true">⊕</span> Begin a new book
            </button>
            <button type="button" onClick={() => void projectOperations.openProjectFromDialog()}>
              <span aria-hidden="true">▣</span> Open another book
            </button>
            <button type="button" onClick={() => void exitProgram()}>
              Exit
            </button>
          </div>
        </div>
        {books.length === 0 ? (
          <div className="library-empty">
            <span aria-hidden="true">⌁</span>
            <p>Your library is waiting for its first book.</p>
          </div>
        ) : (
          <ul className="library-books">
            {books.map((entry) => (
              <LibraryBook key={entry.path} entry={entry} onOpen={open} onLocate={locate} onRemove={(e) => void removeFromShelf(e)} />
            ))}
          </ul>
        )}
      </section>
      {error !== null && (
        <div className="global-error" role="alert">
          {error}
        </div>
      )}
    </main>
  );
}
