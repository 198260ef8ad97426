// The scene editor's test page as one script and one style sheet, bundled from the
// same sources the page is built from (see editorPage.tsx for what it exposes), and
// a blank page that carries them.
import path from "node:path";
import { fileURLToPath } from "node:url";

import react from "@vitejs/plugin-react";
import { build } from "vite";

const here = path.dirname(fileURLToPath(import.meta.url));

async function editorPageBundle() {
  const output = await build({
    configFile: false,
    root: path.resolve(here, ".."),
    logLevel: "silent",
    plugins: [react()],
    // A library build leaves this to its user; the page build fills it in the same way.
    define: { "process.env.NODE_ENV": JSON.stringify("production") },
    build: {
      write: false,
      minify: false,
      cssCodeSplit: false,
      lib: { entry: path.join(here, "editorPage.tsx"), formats: ["iife"], name: "vwEditorPage" },
    },
  });
  const files = (Array.isArray(output) ? output[0] : output).output;
  const script = files.find((file) => file.type === "chunk").code;
  const style = files
    .filter((file) => file.type === "asset" && file.fileName.endsWith(".css"))
    .map((file) => String(file.source))
    .join("\n");
  return { script, style };
}

// Loads the editor page into `page` on a blank document of its own.
export async function editorPageLoader() {
  const { script, style } = await editorPageBundle();
  return async (page) => {
    await page.setContent(`<!doctype html><html lang="en"><head><meta charset="utf-8"></head><body></body></html>`);
    await page.addStyleTag({ content: style });
    await page.addScriptTag({ content: script });
    await page.waitForFunction(() => typeof window.__vwEditor?.mount === "function");
  };
}
