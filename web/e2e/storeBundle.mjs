// The project store as one script for the test host's page, bundled from the same
// sources the page is built from (see storePage.ts for what it exposes).
import path from "node:path";
import { fileURLToPath } from "node:url";

import { build } from "vite";

const here = path.dirname(fileURLToPath(import.meta.url));

export async function storeScript() {
  const output = await build({
    configFile: false,
    root: path.resolve(here, ".."),
    logLevel: "silent",
    define: { "process.env.NODE_ENV": JSON.stringify("production") },
    build: {
      write: false,
      minify: false,
      lib: { entry: path.join(here, "storePage.ts"), formats: ["iife"], name: "vwStorePage" },
    },
  });
  return (Array.isArray(output) ? output[0] : output).output[0].code;
}
