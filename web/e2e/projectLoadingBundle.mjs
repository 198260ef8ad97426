// The project loader as one script for the test host's page, bundled from the same
// sources the page is built from (see projectLoadingPage.ts for what it exposes).
import path from "node:path";
import { fileURLToPath } from "node:url";

import { build } from "vite";

const here = path.dirname(fileURLToPath(import.meta.url));

export async function projectLoadingScript() {
  const output = await build({
    configFile: false,
    root: path.resolve(here, ".."),
    logLevel: "silent",
    // A library build leaves this to its user; the page build fills it in the same way.
    define: { "process.env.NODE_ENV": JSON.stringify("production") },
    build: {
      write: false,
      minify: false,
      lib: { entry: path.join(here, "projectLoadingPage.ts"), formats: ["iife"], name: "vwProjectLoadingPage" },
    },
  });
  return (Array.isArray(output) ? output[0] : output).output[0].code;
}
