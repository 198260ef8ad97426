// Shared set-up of the browser tests: starts the loopback test host, drives Debian's
// Chromium against it, and gives the tests the host's control routes.
import { spawn } from "node:child_process";
import { mkdtemp, rm } from "node:fs/promises";
import { tmpdir } from "node:os";
import path from "node:path";
import { fileURLToPath } from "node:url";

import { chromium } from "playwright-core";

const here = path.dirname(fileURLToPath(import.meta.url));
export const binDir = process.env.VW_BIN || path.resolve(here, "../../build/bin");

const chromiumArgs = [
  "--headless=new",
  "--no-sandbox",
  "--disable-gpu",
  "--disable-quic",
  "--no-first-run",
  "--disable-background-networking",
  "--disable-component-update",
  "--disable-sync",
];

// The host's one line on standard output; rejects when it ends before printing it
// or stays silent (a guard against a hung start, not a measurement).
function firstLine(child) {
  return new Promise((resolve, reject) => {
    const silent = setTimeout(() => reject(new Error("vellumwick-testhost printed nothing in 20 s")), 20_000);
    let text = "";
    const onData = (chunk) => {
      text += chunk;
      const end = text.indexOf("\n");
      if (end < 0) return;
      child.stdout.off("data", onData);
      child.off("exit", onExit);
      clearTimeout(silent);
      resolve(text.slice(0, end));
    };
    const onExit = (code, signal) => {
      clearTimeout(silent);
      reject(new Error(`vellumwick-testhost ended before listening (${signal || code})`));
    };
    child.stdout.setEncoding("utf8");
    child.stdout.on("data", onData);
    child.once("exit", onExit);
    child.once("error", reject);
  });
}

// Starts a test host with a user data folder of its own (so that installed studies
// and other application data start empty) and returns how to reach it.
export async function startHost() {
  const dataHome = await mkdtemp(path.join(tmpdir(), "vw-e2e-data-"));
  const child = spawn(path.join(binDir, "vellumwick-testhost"), ["--port", "0"], {
    env: { ...process.env, XDG_DATA_HOME: dataHome },
    stdio: ["ignore", "pipe", "inherit"],
  });
  const exited = new Promise((resolve) => child.once("exit", resolve));
  // A test file that dies must not leave its host behind.
  const orphanGuard = () => child.kill("SIGTERM");
  process.once("exit", orphanGuard);
  const line = await firstLine(child).catch((error) => {
    child.kill("SIGTERM");
    throw error;
  });
  const match = /^listening (http:\/\/127\.0\.0\.1:(\d+)\/) token ([0-9a-f]{64})$/.exec(line);
  if (!match) {
    child.kill("SIGTERM");
    throw new Error(`unexpected first line from vellumwick-testhost: ${line}`);
  }
  const [, url, port, token] = match;

  // GET when there is no body, POST with a JSON body otherwise; throws on refusal.
  async function control(route, body) {
    const response = await fetch(new URL(route, url), {
      method: body === undefined ? "GET" : "POST",
      headers: { "X-Vellumwick-Token": token, "Content-Type": "application/json" },
      body: body === undefined ? undefined : JSON.stringify(body),
    });
    const text = await response.text();
    if (!response.ok) throw new Error(`${route} answered ${response.status}: ${text}`);
    return JSON.parse(text);
  }

  async function stop() {
    process.off("exit", orphanGuard);
    child.kill("SIGTERM");
    await exited;
    await rm(dataHome, { recursive: true, force: true });
  }

  // For crash tests: ends the host at once with `signal`; stop() still cleans up after it.
  const kill = (signal) => child.kill(signal);

  return { url, port: Number(port), token, origin: url.slice(0, -1), control, stop, exited, kill };
}

// A fresh Chromium profile with one page; `extraArgs` are added to the common switches.
export async function launchBrowser(extraArgs = []) {
  const profile = await mkdtemp(path.join(tmpdir(), "vw-e2e-profile-"));
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: "/usr/bin/chromium",
    headless: false, // --headless=new is among the arguments
    args: [...chromiumArgs, ...extraArgs],
  });
  const page = context.pages()[0] || (await context.newPage());
  return {
    context,
    page,
    async close() {
      await context.close();
      await rm(profile, { recursive: true, force: true });
    },
  };
}

// Loads the application's page from the host and waits for its bridge.
export async function openApp(page, host, pathname = "/") {
  await page.goto(new URL(pathname, host.url).href);
  await page.waitForFunction(() => typeof window.__VELLUMWICK__?.invoke === "function");
}

// Calls a command through the page's own bridge. The outcome is reported as data
// so that a rejection's value and its type reach the test unchanged.
export function invoke(page, name, args) {
  return page.evaluate(
    ([n, a]) =>
      window.__VELLUMWICK__.invoke(n, a).then(
        (value) => ({ ok: true, value, type: typeof value }),
        (value) => ({ ok: false, value, type: typeof value }),
      ),
    [name, args],
  );
}

// The host's log of the given commands only: the application's own start-up calls
// are no business of these tests.
export async function logOf(host, names) {
  const log = await host.control("/test/log");
  return log.filter((entry) => names.includes(entry.command));
}
