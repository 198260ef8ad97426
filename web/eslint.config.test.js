// The folder-door rule against a small tree of real files: which folder an import
// lands in depends on what is on disk (`../shell` is shell.ts, not shell/index.ts).
import { mkdirSync, mkdtempSync, rmSync, symlinkSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import path from "node:path";
import { after, describe, it } from "node:test";
import { RuleTester } from "eslint";
import tseslint from "typescript-eslint";
import { folders } from "./eslint.config.js";

const root = mkdtempSync(path.join(tmpdir(), "vw-lint-"));
after(() => rmSync(root, { recursive: true, force: true }));
for (const file of [
  "records/index.ts",
  "records/timestamps.ts",
  "project/store.ts",
  "project/store.test.ts",
  "workspace/App.tsx",
  "workspace/commands.ts",
  "workspace/shell.ts",
  "workspace/shell/index.ts",
  "workspace/editor/index.ts",
  "workspace/editor/SceneEditor.tsx",
  "workspace/editor/editor.css",
]) {
  mkdirSync(path.dirname(path.join(root, file)), { recursive: true });
  writeFileSync(path.join(root, file), "export const x = 1;\n");
}
const at = (file) => path.join(root, file);
// The same tree named through a link, as a checkout under a linked folder is.
const linked = `${root}-link`;
symlinkSync(root, linked);
after(() => rmSync(linked, { force: true }));

RuleTester.describe = describe;
RuleTester.it = it;
const tester = new RuleTester({ languageOptions: { parser: tseslint.parser } });

const internal = (source, folder) => ({ messageId: "internal", data: { source, folder } });

tester.run("import-through-index", folders.rules["import-through-index"], {
  valid: [
    { filename: at("records/index.ts"), code: 'export { x } from "./timestamps";' },
    { filename: at("project/store.ts"), code: 'import { x } from "../records";' },
    { filename: at("project/store.ts"), code: 'import { x } from "../records/index";' },
    { filename: at("project/store.ts"), code: 'import type { X } from "../records";' },
    { filename: at("project/store.test.ts"), code: 'import { x } from "./store";' },
    { filename: path.join(linked, "project/store.test.ts"), code: 'import { x } from "./store";' },
    { filename: at("workspace/App.tsx"), code: 'import { x } from "./editor";' },
    { filename: at("workspace/editor/SceneEditor.tsx"), code: 'import { x } from "..";' },
    { filename: at("workspace/App.tsx"), code: 'import "./editor/editor.css";' },
    { filename: at("project/store.ts"), code: 'import { z } from "zod";' },
    { filename: at("project/store.ts"), code: 'import { x } from "../records/missing";' },
  ],
  invalid: [
    {
      filename: at("project/store.ts"),
      code: 'import { x } from "../records/timestamps";',
      errors: [internal("../records/timestamps", "../records")],
    },
    {
      filename: at("project/store.test.ts"),
      code: 'import type { X } from "../records/timestamps";',
      errors: [internal("../records/timestamps", "../records")],
    },
    {
      filename: at("workspace/App.tsx"),
      code: 'import { x } from "./editor/SceneEditor";',
      errors: [internal("./editor/SceneEditor", "editor")],
    },
    {
      filename: at("workspace/editor/SceneEditor.tsx"),
      code: 'import { x } from "../commands";',
      errors: [internal("../commands", "..")],
    },
    {
      filename: at("workspace/editor/SceneEditor.tsx"),
      code: 'import { x } from "../shell";',
      errors: [internal("../shell", "..")],
    },
    {
      filename: at("workspace/App.tsx"),
      code: [
        'export { x } from "../records/timestamps";',
        'export * from "./editor/SceneEditor";',
        'const later = import("../records/timestamps?raw");',
      ].join("\n"),
      errors: [
        internal("../records/timestamps", "../records"),
        internal("./editor/SceneEditor", "editor"),
        internal("../records/timestamps?raw", "../records"),
      ],
    },
  ],
});
