import { beforeEach, describe, expect, it, vi } from "vitest";
import { createProjectStore, newProjectGraph, type ProjectLoadResult, type SaveCommands } from "../project";
import { createProjectOperations, type ProjectOperationDeps } from "./projectOperations";
import { kRecentProjectsKey, loadRecentProjects, rememberRecentProject } from "./recentProjects";

type Writes = Array<{ root: string; relativePath: string }>;

function setup(overrides: Partial<ProjectOperationDeps> = {}, failWrites = false) {
  const writes: Writes = [];
  const commands: SaveCommands = {
    async writeProjectFile(root, relativePath) {
      if (failWrites) throw "Disk full (os error 28)";
      writes.push({ root, relativePath });
    },
    async atomicWriteProjectRecords() {},
  };
  const store = createProjectStore(commands);
  const loaded = (root: string): ProjectLoadResult => ({ graph: newProjectGraph(root, `Book at ${root}`, "Ann"), migrationRequired: false, recordNotices: [] });
  const deps: ProjectOperationDeps = {
    store,
    chooseFolder: vi.fn(async () => "/chosen"),
    confirm: vi.fn(async () => true),
    prompt: vi.fn(() => null),
    showNotices: vi.fn(),
    load: vi.fn(async (root: string) => loaded(root)),
    create: vi.fn(async (root: string, title: string, author: string) => newProjectGraph(root, title, author)),
    migrate: vi.fn(async (load: ProjectLoadResult) => load.graph),
    ...overrides,
  };
  return { store, deps, writes, ops: createProjectOperations(deps) };
}

const recentPaths = () => loadRecentProjects().map((entry) => [entry.path, entry.missing]);

beforeEach(() => localStorage.clear());

describe("openProject", () => {
  it("opens, remembers the book with its extras and shows the record notices", async () => {
    const notices = ["Project file 'x' was damaged"];
    const { store, deps, ops } = setup({
      load: async (root) => ({ graph: newProjectGraph(root, "Lantern", "Ann"), migrationRequired: false, recordNotices: notices }),
    });
    expect(await ops.openProject("/a")).toBe(true);
    expect(store.getState().graph?.root).toBe("/a");
    expect(deps.showNotices).toHaveBeenCalledWith(notices);
    expect(loadRecentProjects()[0]).toMatchObject({ title: "Lantern", path: "/a", author: "Ann", wordCount: 0, missing: false });
  });

  it("a declined migration changes nothing and marks nothing", async () => {
    rememberRecentProject("Old", "/old");
    const { store, ops } = setup({
      load: async (root) => ({ graph: newProjectGraph(root, "Old"), migrationRequired: true, recordNotices: [] }),
      migrate: async () => null,
    });
    const before = localStorage.getItem(kRecentProjectsKey);
    expect(await ops.openProject("/old")).toBe(false);
    expect(store.getState().graph).toBeNull();
    expect(localStorage.getItem(kRecentProjectsKey)).toBe(before);
  });

  it("a failed opening shows the text, marks the entry missing and keeps the open project", async () => {
    const { store, ops } = setup();
    await ops.openProject("/a");
    rememberRecentProject("B", "/b");
    const failing = setup({ store, load: async () => { throw new Error("Project file 'project.json' not found"); } });
    expect(await failing.ops.openProject("/b")).toBe(false);
    expect(store.getState().graph?.root).toBe("/a");
    expect(store.getState().error).toBe("Project file 'project.json' not found");
    expect(recentPaths()).toEqual([["/b", true], ["/a", false]]);
  });

  it("stops before loading when the open project cannot be saved", async () => {
    const { store, deps, ops } = setup({}, true);
    await ops.openProject("/a");
    store.getState().updateSession({ workspaceMode: "book" });
    vi.mocked(deps.load).mockClear();
    expect(await ops.openProject("/b")).toBe(false);
    expect(deps.load).not.toHaveBeenCalled();
    expect(store.getState().error).toBe("Save failed: Disk full (os error 28)");
  });
});

describe("what is typed while another project opens", () => {
  const typeIn = (store: ReturnType<typeof setup>["store"], text: string) =>
    store.getState().updateScene("sc_001", { title: text });

  it.each([
    ["opening", (ops: ReturnType<typeof setup>["ops"]) => ops.openProject("/b")],
    ["creating", (ops: ReturnType<typeof setup>["ops"]) => ops.createProject()],
  ])("is written to the old project before %s replaces it", async (_name, switchProject) => {
    const answers = ["New", "", "English"];
    let typed: boolean;
    const later = async (root: string) => {
      // The writer goes on typing in the old project while the new one is read or made.
      typeIn(s.store, "typed meanwhile");
      typed = true;
      return newProjectGraph(root, "B");
    };
    const s = setup({
      prompt: () => answers.shift() ?? null,
      load: async (root) => ({ graph: await later(root), migrationRequired: false, recordNotices: [] }),
      create: later,
    });
    await s.ops.openProject("/a");
    typed = false;
    s.writes.length = 0;
    await switchProject(s.ops);
    expect(typed).toBe(true);
    expect(s.writes).toContainEqual({ root: "/a", relativePath: "manuscript/scenes/scene-sc_001.json" });
    expect(s.store.getState().graph?.root).not.toBe("/a");
  });

  it("keeps the old project open when its last save fails", async () => {
    let failWrites = false;
    const store = createProjectStore({
      async writeProjectFile() {
        if (failWrites) throw "Disk full (os error 28)";
      },
      async atomicWriteProjectRecords() {},
    });
    const { ops } = setup({
      store,
      load: async (root) => {
        if (root === "/b") {
          typeIn(store, "typed meanwhile");
          failWrites = true;
        }
        return { graph: newProjectGraph(root, root), migrationRequired: false, recordNotices: [] };
      },
    });
    await ops.openProject("/a");
    expect(await ops.openProject("/b")).toBe(false);
    expect(store.getState()).toMatchObject({ error: "Save failed: Disk full (os error 28)", dirtyScenes: new Set(["sc_001"]) });
    expect(store.getState().graph?.root).toBe("/a");
  });
});

describe("createProject", () => {
  it.each([
    ["cancelled", [null]],
    ["only spaces", ["   "]],
  ])("does nothing when the title is %s", async (_name, answers) => {
    const prompt = vi.fn(() => answers.shift() ?? null);
    const { deps, ops } = setup({ prompt });
    await ops.createProject();
    expect(prompt).toHaveBeenCalledTimes(1);
    expect(deps.chooseFolder).not.toHaveBeenCalled();
  });

  it("trims title and language, keeps the author as typed, and defaults the language", async () => {
    const answers = ["  Lantern  ", " Ann ", "   "];
    const { deps, store, ops } = setup({ prompt: () => answers.shift() ?? null });
    await ops.createProject();
    expect(deps.create).toHaveBeenCalledWith("/chosen", "Lantern", " Ann ", "English");
    expect(store.getState().graph?.manifest.metadata.title).toBe("Lantern");
    expect(loadRecentProjects()[0]).toMatchObject({ title: "Lantern", path: "/chosen", author: " Ann " });
  });
});

describe("locateProject", () => {
  it("replaces the old entry when another folder opens", async () => {
    rememberRecentProject("Gone", "/gone");
    const { ops } = setup();
    await ops.locateProject(loadRecentProjects()[0]!);
    expect(recentPaths()).toEqual([["/chosen", false]]);
  });
});
