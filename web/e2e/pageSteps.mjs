// Steps the browser tests share: answering the page's prompts, a fresh start of the
// application, beginning a book from the library, and reading what a project leaves
// on disk.
import { createHash } from "node:crypto";
import { mkdtemp, readdir, readFile, rm } from "node:fs/promises";
import { tmpdir } from "node:os";
import path from "node:path";

import { logOf, openApp } from "./harness.mjs";

/** The temporary folders of one test file, removed together at its end. */
export function temporaryFolders() {
  const folders = [];
  return {
    async make(prefix) {
      const folder = await mkdtemp(path.join(tmpdir(), prefix));
      folders.push(folder);
      return folder;
    },
    keep(folder) {
      folders.push(folder);
    },
    removeAll: () => Promise.all(folders.map((folder) => rm(folder, { recursive: true, force: true }))),
  };
}

/** Answers the page's own prompts from `answers`, taken in order; null or none left cancels. */
export function answerPrompts(page, answers) {
  page.on("dialog", (dialog) => {
    const answer = answers.shift();
    void (answer === null || answer === undefined ? dialog.dismiss() : dialog.accept(answer));
  });
}

/** Resets the host and opens the application afresh with nothing stored but `stored`. */
export async function freshStart(page, host, stored = {}) {
  await host.control("/test/reset", {});
  await page.setViewportSize({ width: 1366, height: 768 });
  await openApp(page, host);
  await page.evaluate((items) => {
    localStorage.clear();
    for (const [key, value] of Object.entries(items)) localStorage.setItem(key, value);
  }, stored);
  await openApp(page, host);
}

/**
 * Begins a new book in `folder` through the library's button, the prompts and the
 * folder dialog. Every opening lands in the Study: with `shown` a selector outside the
 * Study, it then returns to the workspace and waits until that shows.
 */
export async function beginBook(page, host, answers, { folder, title, author = "", shown = ".study-workspace" }) {
  await host.control("/test/dialogs", { answers: [folder] });
  answers.push(title, author, "English");
  await page.getByRole("button", { name: "Begin a new book" }).first().click();
  await page.waitForSelector(".study-workspace");
  if (!shown.startsWith(".study")) await leaveStudy(page);
  await page.waitForSelector(shown);
  return folder;
}

/** From the Study (every opening shows it first) to the workspace shell, by its "Return to workspace". */
export async function leaveStudy(page) {
  await page.locator(".study-workspace").getByRole("button", { name: "Return to workspace" }).click();
  await page.waitForSelector(".app-header");
}

/** A command marker: commands run in arrival order, so every call asked for before it is logged before it. */
export async function logUntilNow(page, host, names) {
  await page.evaluate(() => window.__VELLUMWICK__.invoke("list_project_files", { root: "/nonexistent-marker" }).catch(() => null));
  return logOf(host, names);
}

/** Polls `check` every `everyMs` until it holds, 200 times at most (a guard against a hang, not a measurement). */
export async function until(what, check, everyMs = 50) {
  for (let attempt = 0; attempt < 200; attempt++) {
    if (await check()) return;
    await new Promise((resolve) => setTimeout(resolve, everyMs));
  }
  throw new Error(`never happened: ${what}`);
}

export const readJson = async (root, relative) => JSON.parse(await readFile(path.join(root, relative), "utf8"));

/** Every file under `root` with the SHA-256 of its bytes. */
export async function hashes(root) {
  const result = {};
  for (const entry of await readdir(root, { recursive: true, withFileTypes: true })) {
    if (!entry.isFile()) continue;
    const full = path.join(entry.parentPath ?? entry.path, entry.name);
    result[path.relative(root, full)] = createHash("sha256").update(await readFile(full)).digest("hex");
  }
  return result;
}
