// A test page as one script and one style sheet, bundled from the same sources and
// with the same plugins the application's page is built from; and the scene editor's
// test page loaded on a blank document.
import path from "node:path";
import { fileURLToPath } from "node:url";

import react from "@vitejs/plugin-react";
import { build } from "vite";

const here = path.dirname(fileURLToPath(import.meta.url));

/** Bundles `entry`, a file beside this one, e.g. "storePage.ts". */
export async function bundleTestPage(entry) {
  const base = path.basename(entry, path.extname(entry));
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
      lib: { entry: path.join(here, entry), formats: ["iife"], name: `vw${base[0].toUpperCase()}${base.slice(1)}` },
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

/** The scene editor's test page (see editorPage.tsx): loads it into a page on a blank document of its own. */
export async function editorPageLoader() {
  const { script, style } = await bundleTestPage("editorPage.tsx");
  return async (page) => {
    await page.setContent(`<!doctype html><html lang="en"><head><meta charset="utf-8"></head><body></body></html>`);
    await page.addStyleTag({ content: style });
    await page.addScriptTag({ content: script });
    await page.waitForFunction(() => typeof window.__vwEditor?.mount === "function");
  };
}

/**
 * The workspace's test page (see workspacePage.tsx): loads it into a page. The page is
 * served under a loopback address of its own: the workspace needs local storage (its
 * preferences) and a secure context (new ids), which a blank document lacks.
 */
export async function workspacePageLoader() {
  const { script, style } = await bundleTestPage("workspacePage.tsx");
  const address = "http://localhost/vw-workspace-test-page";
  const body = `<!doctype html><html lang="en"><head><meta charset="utf-8"><style>${style}</style></head><body><script>${script}</script></body></html>`;
  return async (page) => {
    await page.route(address, (route) => route.fulfill({ contentType: "text/html", body }));
    await page.goto(address);
    await page.waitForFunction(() => typeof window.__vwWorkspace?.mount === "function");
  };
}
