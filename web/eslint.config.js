// Lint rules for the page's source: typescript-eslint's recommended set (syntax only,
// no type information), the rules of hooks, no import cycles, and folder doors: a
// module reaches another folder only through that folder's index.
import { realpathSync } from "node:fs";
import path from "node:path";
import js from "@eslint/js";
import { defineConfig } from "eslint/config";
import { createNodeResolver, importX } from "eslint-plugin-import-x";
import reactHooks from "eslint-plugin-react-hooks";
import globals from "globals";
import tseslint from "typescript-eslint";

const moduleExtensions = [".ts", ".tsx", ".mts", ".cts", ".js", ".jsx", ".mjs", ".cjs"];

// One resolver for both the cycle check and the door rule, so that both see the
// module the bundler would load (`./editor` is editor.ts if it exists, else editor/index.ts).
const resolver = createNodeResolver({ extensions: moduleExtensions });

/**
 * Reports a relative import of a module in another folder unless it names that
 * folder's index (`../records`, `../records/index`). Imports within the importer's
 * own folder are free. Stylesheets, pictures and other non-module files are not
 * checked, nor imports that do not resolve (the compiler reports those).
 */
const importThroughIndex = {
  meta: {
    type: "problem",
    docs: { description: "Import another folder's modules only through its index" },
    schema: [],
    messages: {
      internal:
        "'{{source}}' reaches into {{folder}}/; import the folder itself, which loads its index.",
    },
  },
  create(context) {
    const importer = context.physicalFilename;
    // The resolver answers with real paths; the file may have been named through a link.
    let folderOfImporter = path.dirname(importer);
    try {
      folderOfImporter = realpathSync(folderOfImporter);
    } catch {
      // Text not read from disk: its name is all there is.
    }
    const check = (source) => {
      if (!source || typeof source.value !== "string" || !source.value.startsWith(".")) return;
      // Vite's suffixes (`?url`, `?raw`) are not part of the path.
      const specifier = source.value.replace(/[?#].*$/, "");
      const { found, path: target } = resolver.resolve(specifier, importer);
      if (!found || !target || !moduleExtensions.includes(path.extname(target))) return;
      const folder = path.dirname(target);
      if (folder === folderOfImporter) return;
      if (path.basename(target, path.extname(target)) === "index") return;
      context.report({
        node: source,
        messageId: "internal",
        data: {
          source: source.value,
          folder: path.relative(folderOfImporter, folder),
        },
      });
    };
    return {
      ImportDeclaration: (node) => check(node.source),
      ExportNamedDeclaration: (node) => check(node.source),
      ExportAllDeclaration: (node) => check(node.source),
      ImportExpression: (node) => check(node.source.type === "Literal" ? node.source : null),
    };
  },
};

export const folders = { rules: { "import-through-index": importThroughIndex } };

export default defineConfig(
  { ignores: ["dist/"] },
  {
    files: ["src/**/*.{ts,tsx}"],
    extends: [js.configs.recommended, tseslint.configs.recommended],
    languageOptions: { globals: globals.browser },
    plugins: { "react-hooks": reactHooks, "import-x": importX, folders },
    settings: {
      "import-x/extensions": moduleExtensions,
      "import-x/parsers": { "@typescript-eslint/parser": [".ts", ".tsx", ".mts", ".cts"] },
      "import-x/resolver-next": [resolver],
    },
    rules: {
      // `const { dropped: _dropped, ...kept } = record` is how the code leaves a key out.
      "@typescript-eslint/no-unused-vars": [
        "error",
        { ignoreRestSiblings: true, argsIgnorePattern: "^_", varsIgnorePattern: "^_" },
      ],
      "react-hooks/rules-of-hooks": "error",
      "react-hooks/exhaustive-deps": "error",
      "import-x/no-cycle": "error",
      "folders/import-through-index": "error",
    },
  },
);
