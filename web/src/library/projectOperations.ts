// The ways from the library to an open project: open, create and locate. Each shows
// its failure in the project store's banner and resolves; none rejects. Closing is the
// writing session's end (workspace/session), which remembers the book here.
import { afterNextFrame, alert, confirm, errorText, prompt } from "../app";
import {
  chooseProjectFolder,
  createProjectOnDisk,
  loadProject,
  migrateProject,
  reopenSelectedWorldRecord,
  replaceAfterSaving,
  resetWorldRecords,
  useProjectStore,
  wordTotals,
  type ProjectGraph,
  type ProjectLoadResult,
  type ProjectStore,
} from "../project";
import { useLibraryStore } from "./libraryStore";
import {
  forgetRecentProject,
  markRecentProjectMissing,
  rememberRecentProject,
  type RecentExtras,
  type RecentProject,
} from "./recentProjects";

/** What the operations use beyond the stores; tests and the page pass their own. */
export type ProjectOperationDeps = {
  store: ProjectStore;
  chooseFolder(): Promise<string | null>;
  confirm(question: string): Promise<boolean>;
  prompt(label: string, defaultText?: string): string | null;
  /** Shows the notices of damaged records that the opening set aside. */
  showNotices(notices: string[]): void;
  load(path: string): Promise<ProjectLoadResult>;
  create(root: string, title: string, author: string, language: string): Promise<ProjectGraph>;
  migrate(load: ProjectLoadResult, ask: (question: string) => Promise<boolean>): Promise<ProjectGraph | null>;
};

const pageDeps: ProjectOperationDeps = {
  store: useProjectStore,
  chooseFolder: chooseProjectFolder,
  confirm: (question) => confirm(question),
  prompt,
  showNotices: (notices) => {
    for (const notice of notices) void alert(notice);
  },
  load: (path) => loadProject(path),
  create: (root, title, author, language) => createProjectOnDisk(root, title, author, language),
  migrate: (load, ask) => migrateProject(load, ask),
};

function recentExtras(graph: ProjectGraph): RecentExtras {
  const { metadata, identity } = graph.manifest;
  return { author: metadata.author, modifiedAt: metadata.updatedAt, wordCount: wordTotals(graph).projectWords, identity };
}

const reloadLibrary = () => useLibraryStore.getState().reload();

/** Puts `graph`'s book first among the recent projects, under `path`, and shows the shelf afresh. */
export function rememberProject(graph: ProjectGraph, path: string = graph.root): void {
  rememberRecentProject(graph.manifest.metadata.title, path, recentExtras(graph));
  reloadLibrary();
}

export type ProjectOperations = ReturnType<typeof createProjectOperations>;

export function createProjectOperations(deps: ProjectOperationDeps = pageDeps) {
  const { store } = deps;
  const setError = (text: string) => store.getState().setError(text);

  /** Shows `graph` with an empty world-record store, then reopens the record its session names. */
  const openInStore = (graph: ProjectGraph) => {
    resetWorldRecords();
    store.getState().open(graph);
    void reopenSelectedWorldRecord(graph);
  };

  /**
   * Opens `path` in place of the open project, which is saved first and once more,
   * for what was typed while the new one loaded, just before it is replaced; the
   * editors take no input during those saves. False when either save fails: the
   * open project stays open. A declined migration
   * changes nothing. Any other failure shows its text, marks the entry missing and
   * leaves an open project open. True once open.
   */
  async function openProject(path: string): Promise<boolean> {
    if (!(await replaceAfterSaving(store))) return false;
    try {
      const loaded = await deps.load(path);
      let graph: ProjectGraph | null = loaded.graph;
      if (loaded.migrationRequired) {
        graph = await deps.migrate(loaded, deps.confirm);
        if (graph === null) return false;
      }
      const opened = graph;
      if (!(await replaceAfterSaving(store, () => openInStore(opened)))) return false;
      if (loaded.challengeLoadWarning !== undefined) setError(loaded.challengeLoadWarning);
      if (loaded.recordNotices.length > 0) deps.showNotices(loaded.recordNotices);
      // The shelf's record of the book is nowhere on the screen the book opens to, so
      // it waits for that screen's first frame.
      await new Promise<void>((resolve) => afterNextFrame(resolve));
      rememberProject(graph, path);
      return true;
    } catch (cause) {
      setError(errorText(cause));
      markRecentProjectMissing(path);
      reloadLibrary();
      return false;
    }
  }

  /**
   * Asks for title, author and language, then a folder, and begins a new book there.
   * The open project is saved first and again just before the new book replaces it;
   * when that last save fails, the new book stays on the shelf unopened.
   */
  async function createProject(): Promise<void> {
    if (!(await replaceAfterSaving(store))) return;
    const title = deps.prompt("Project title", "My Novel")?.trim() ?? "";
    if (title === "") return;
    const author = deps.prompt("Author (optional)", "") ?? "";
    const language = deps.prompt("Language", "English")?.trim() || "English";
    try {
      const folder = await deps.chooseFolder();
      if (folder === null) return;
      const graph = await deps.create(folder, title, author, language);
      await replaceAfterSaving(store, () => openInStore(graph));
      rememberRecentProject(title, folder, author === "" ? {} : { author });
      reloadLibrary();
    } catch (cause) {
      setError(errorText(cause));
    }
  }

  async function chooseFolder(): Promise<string | null> {
    try {
      return await deps.chooseFolder();
    } catch (cause) {
      setError(errorText(cause));
      return null;
    }
  }

  async function openProjectFromDialog(): Promise<void> {
    const folder = await chooseFolder();
    if (folder !== null) await openProject(folder);
  }

  /** Opens a folder in place of a missing entry; a different folder replaces the old entry. */
  async function locateProject(entry: RecentProject): Promise<void> {
    const folder = await chooseFolder();
    if (folder === null || !(await openProject(folder))) return;
    if (folder !== entry.path) {
      forgetRecentProject(entry.path);
      reloadLibrary();
    }
  }

  return { openProject, createProject, openProjectFromDialog, locateProject };
}

/** The page's operations over the page's stores. */
export const projectOperations = createProjectOperations();
