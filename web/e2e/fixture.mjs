// The start-up every browser test file shares: one test host and one Chromium page for
// the whole file, stopped and cleaned up at its end, optionally reset before each test.
import { mkdir } from "node:fs/promises";
import path from "node:path";
import { fileURLToPath } from "node:url";
import { after, before, beforeEach } from "node:test";

import { launchBrowser, startHost } from "./harness.mjs";
import { answerPrompts, freshStart, temporaryFolders } from "./pageSteps.mjs";

const here = path.dirname(fileURLToPath(import.meta.url));
// The test run keeps what lands here.
const screenshotDir = path.resolve(here, "../../build/test-results/screenshots");

/**
 * Registers the file's before/after/beforeEach hooks and returns the object they fill in:
 * `host` (none when `host` is false), `browser` and `page`; `promptAnswers`, from which the
 * page's prompts are answered when `prompts` is set; `folders`, removed at the end; and
 * `screenshotDir`, made when `screenshots` is set. `setUp(fixture)` runs last in the same
 * hook, since a file's own top-level before() would not wait for this one.
 *
 * Before each test: `fresh` empties the prompt answers and opens the application afresh with
 * nothing stored but `stored`; `reset` only resets the host.
 */
export function useBrowserFixture({
  host = true,
  browserArgs = [],
  prompts = false,
  screenshots = false,
  fresh = false,
  stored = {},
  reset = false,
  setUp,
} = {}) {
  const fixture = {
    host: undefined,
    browser: undefined,
    page: undefined,
    promptAnswers: [],
    folders: temporaryFolders(),
    screenshotDir,
  };

  before(async () => {
    if (host) fixture.host = await startHost();
    fixture.browser = await launchBrowser(browserArgs);
    fixture.page = fixture.browser.page;
    if (prompts) answerPrompts(fixture.page, fixture.promptAnswers);
    if (screenshots) await mkdir(screenshotDir, { recursive: true });
    if (setUp) await setUp(fixture);
  });

  after(async () => {
    await fixture.browser?.close();
    await fixture.host?.stop();
    await fixture.folders.removeAll();
  });

  if (fresh) {
    beforeEach(async () => {
      fixture.promptAnswers.length = 0;
      await freshStart(fixture.page, fixture.host, stored);
    });
  } else if (reset) {
    beforeEach(() => fixture.host.control("/test/reset", {}));
  }

  return fixture;
}
