// A stand-in for the native project commands in unit tests: files in a map, every
// call recorded, and failures that a test can arrange per command or per path.
import { errorText } from "../../app";
import { missingFileText, type ProjectCommands } from "..";

const kLayoutPath = "layouts/layout-overrides.json";
const kLayoutBackupPath = "layouts/layout-overrides.v1-backup.json";

export type RecordedCall = { command: string; args: Record<string, unknown> };

export type FakeProjectCommands = ProjectCommands & {
  files: Map<string, string>;
  calls: RecordedCall[];
  /** Calls of a command ("read_project_file"), or of a command on one path
   * ("read_project_file project.json"), fail with this text. */
  failures: Map<string, string>;
  /** What the journal replay answers. */
  replayReport: unknown;
  /** The names of the commands called, in order. */
  commandNames(): string[];
};

export function fakeProjectCommands(initial: Record<string, string> = {}): FakeProjectCommands {
  const files = new Map(Object.entries(initial));
  const calls: RecordedCall[] = [];
  const failures = new Map<string, string>();
  const enter = async (command: string, args: Record<string, unknown>, path?: string) => {
    calls.push({ command, args });
    await Promise.resolve();
    const text = failures.get(command) ?? failures.get(`${command} ${path}`);
    if (text !== undefined) throw text; // commands reject with their plain error text
  };
  const fake: FakeProjectCommands = {
    files,
    calls,
    failures,
    replayReport: { replayed: 0, setAside: [], blocked: [] },
    commandNames: () => calls.map((call) => call.command),
    async readProjectFile(root, relativePath) {
      await enter("read_project_file", { root, relativePath }, relativePath);
      const text = files.get(relativePath);
      if (text === undefined) throw missingFileText(relativePath);
      return text;
    },
    readProjectFiles(root, relativePaths) {
      return Promise.all(
        relativePaths.map((relativePath) =>
          fake.readProjectFile(root, relativePath).then(
            (value) => ({ ok: true as const, value }),
            (cause: unknown) => ({ ok: false as const, error: errorText(cause) }),
          ),
        ),
      );
    },
    async writeProjectFile(root, relativePath, contents) {
      await enter("write_project_file", { root, relativePath, contents }, relativePath);
      files.set(relativePath, contents);
      return null;
    },
    async listProjectFiles(root) {
      await enter("list_project_files", { root });
      return [...files.keys()].sort();
    },
    async recoverProjectTransactions(root) {
      await enter("recover_project_transactions", { root });
      return fake.replayReport;
    },
    async ensureNewProject(root) {
      await enter("ensure_new_project", { root });
      if (files.has("project.json")) throw "The selected folder already contains a project";
      return null;
    },
    async prepareMigration(root) {
      await enter("prepare_migration", { root });
      return null;
    },
    async backupLayoutForMigration(root) {
      await enter("backup_layout_for_migration", { root });
      const layout = files.get(kLayoutPath);
      if (layout === undefined) return false;
      if (!files.has(kLayoutBackupPath)) files.set(kLayoutBackupPath, layout);
      return true;
    },
  };
  return fake;
}
