// Focus mode, the soundscapes, the imports and the writing-session rituals in Chromium
// through the test host, as a writer reaches them from the workspace shell.
import assert from "node:assert/strict";
import { copyFile, readFile, writeFile } from "node:fs/promises";
import path from "node:path";
import { describe, it } from "node:test";

import { useBrowserFixture } from "./fixture.mjs";
import { launchBrowser, openApp } from "./harness.mjs";
import { answerPrompts, beginBook as beginBookIn, leaveStudy, readJson } from "./pageSteps.mjs";

const kPreferencesKey = "vellumwick-writing-preferences";

const app = useBrowserFixture({
  browserArgs: ["--autoplay-policy=no-user-gesture-required"],
  prompts: true,
  fresh: true,
  setUp: ({ page }) => page.context().addInitScript(recordPlayedAudio),
});

// Test-only instrumentation: every audio element that is asked to play, so that the
// test can watch the player's element, which is never in the document.
function recordPlayedAudio() {
  const play = HTMLMediaElement.prototype.play;
  window.__vwPlayed = [];
  HTMLMediaElement.prototype.play = function recordedPlay() {
    if (!window.__vwPlayed.includes(this)) window.__vwPlayed.push(this);
    return play.call(this);
  };
}

const tempFolder = (prefix = "vw-e2e-focus-") => app.folders.make(prefix);

/** Begins a new book through the library; the opening ritual greets it. */
const beginBook = async (target, title) => beginBookIn(target, app.host, app.promptAnswers, { folder: await tempFolder(), title });

async function dismissOpening(target) {
  await target.getByRole("dialog", { name: "Project opening" }).getByRole("button", { name: "Continue writing" }).click();
  await leaveStudy(target);
}

const popover = (target = app.page) => target.getByRole("dialog", { name: "Write by Wickglass settings" });

async function openSettings(target = app.page) {
  await target.getByRole("button", { name: "Write by Wickglass settings" }).click();
  await popover(target).waitFor();
}

const shellClasses = (target = app.page) => target.locator("main.app-shell").getAttribute("class");

/** A WAV file of `seconds` of a quiet tone, 8 kHz mono 16-bit. */
function toneWav(seconds) {
  const rate = 8000;
  const samples = rate * seconds;
  const data = Buffer.alloc(samples * 2);
  for (let i = 0; i < samples; i++) data.writeInt16LE(Math.round(3000 * Math.sin((2 * Math.PI * 440 * i) / rate)), i * 2);
  const header = Buffer.alloc(44);
  header.write("RIFF", 0);
  header.writeUInt32LE(36 + data.length, 4);
  header.write("WAVE", 8);
  header.write("fmt ", 12);
  header.writeUInt32LE(16, 16);
  header.writeUInt16LE(1, 20);
  header.writeUInt16LE(1, 22);
  header.writeUInt32LE(rate, 24);
  header.writeUInt32LE(rate * 2, 28);
  header.writeUInt16LE(2, 32);
  header.writeUInt16LE(16, 34);
  header.write("data", 36);
  header.writeUInt32LE(data.length, 40);
  return Buffer.concat([header, data]);
}

/** The last played element's state. */
const playedAudio = (target = app.page) =>
  target.evaluate(() => {
    const audio = window.__vwPlayed.at(-1);
    return audio && { src: audio.src, loop: audio.loop, paused: audio.paused, volume: audio.volume, currentTime: audio.currentTime };
  });

describe("focus mode", () => {
  it("switches on and off with its preferences, classes and texts", async () => {
    await beginBook(app.page, "Dark Room");
    await dismissOpening(app.page);
    assert.equal(await shellClasses(), "app-shell project-age-0");
    const style = await app.page.locator("main.app-shell").getAttribute("style");
    assert.match(style, /--wickglass-darkness: 0\.72/);
    assert.match(style, /--wickglass-warmth: 0\.22/);

    await app.page.getByRole("button", { name: "Write by Wickglass", exact: true }).click();
    assert.equal(await shellClasses(), "app-shell project-age-0 wickglass-mode wickglass-focus-page wickglass-vignette");
    await app.page.getByRole("button", { name: "Exit Wickglass (Esc)" }).waitFor();

    await openSettings();
    const labels = await popover().locator("label").allInnerTexts();
    assert.deepEqual(
      labels.map((text) => text.split("\n")[0].trim()),
      ["Focus level", "Surrounding darkness", "Illumination warmth", "Vignette", "Soundscape", "Play Quiet Hearth in Write by Wickglass", "Ambient volume", "Reduce motion"],
    );
    const options = await popover().getByLabel("Soundscape").locator("option").allTextContents();
    assert.deepEqual(options, [
      "Quiet Hearth — audio added",
      "Rain Against Glass — audio added",
      "Silent Library — asset needed",
      "Night Forest — audio added",
      "Distant Tavern — asset needed",
      "Ship’s Cabin — asset needed",
      "Storm Beyond the Tower — asset needed",
    ]);
    assert.deepEqual(await popover().locator(".soundscape-import-actions button").allTextContents(), ["Import audio…", "Test sound"]);

    await popover().getByLabel("Focus level").selectOption("paragraph");
    await popover().getByLabel("Vignette").uncheck();
    await popover().getByLabel("Reduce motion").check();
    assert.equal(
      await shellClasses(),
      "app-shell project-age-0 wickglass-mode wickglass-focus-paragraph wickglass-reduce-motion",
    );
    assert.equal(await app.page.locator(".draft-editor.wickglass-paragraph-focus").count(), 1);
    const stored = await app.page.evaluate((key) => JSON.parse(localStorage.getItem(key)), kPreferencesKey);
    assert.deepEqual([stored.focusLevel, stored.vignette, stored.reduceMotion], ["paragraph", false, true]);

    await popover().getByLabel("Soundscape").selectOption("silent-library");
    const play = popover().getByLabel("Play Silent Library in Write by Wickglass");
    assert.equal(await play.isDisabled(), true);
    assert.equal(await popover().getByLabel("Ambient volume").isDisabled(), true);
    assert.equal(await popover().getByRole("button", { name: "Test sound" }).count(), 0);
    await popover().getByText("No audio is associated with this soundscape yet. Use Import audio to add a licensed file.").waitFor();

    await app.page.keyboard.press("Escape");
    assert.equal(await shellClasses(), "app-shell project-age-0");
    assert.equal(await popover().count(), 0);
    assert.equal(await app.page.getByRole("button", { name: "Exit Wickglass (Esc)" }).count(), 0);

    await app.page.keyboard.press("Control+Alt+l");
    assert.match(await shellClasses(), /wickglass-mode/);
  });

  it("plays a built-in soundscape that loops, faded in to the chosen volume", async () => {
    const folder = await beginBook(app.page, "Rain Book");
    await dismissOpening(app.page);
    await openSettings();
    await popover().getByLabel("Soundscape").selectOption("rain-against-glass");
    await popover().getByRole("button", { name: "Test sound" }).click();
    assert.match(await shellClasses(), /wickglass-mode/);
    await app.page.waitForFunction(() => {
      const audio = window.__vwPlayed.at(-1);
      return audio && !audio.paused && audio.currentTime > 0.3 && audio.volume === 0.15;
    });
    const audio = await playedAudio();
    assert.equal(new URL(audio.src).pathname, "/assets/audio/rain-against-glass.mp3");
    assert.equal(audio.loop, true);
    assert.equal(await popover().getByLabel("Play Rain Against Glass in Write by Wickglass").isChecked(), true);

    // Past the end it starts again from the beginning instead of stopping.
    await app.page.evaluate(() => {
      const played = window.__vwPlayed.at(-1);
      played.currentTime = played.duration - 0.2;
    });
    await app.page.waitForFunction(() => {
      const played = window.__vwPlayed.at(-1);
      return !played.paused && !played.ended && played.currentTime < 2;
    });

    // The choice is remembered by the project.
    await app.page.getByRole("button", { name: "Save" }).click();
    await app.page.waitForSelector('.save-status[data-status="saved"]');
    assert.equal((await readJson(folder, ".vellumwick/session.json")).ambientSoundscapeId, "rain-against-glass");

    await app.page.getByRole("button", { name: "Exit Wickglass (Esc)" }).click();
    await app.page.waitForFunction(() => window.__vwPlayed.at(-1).paused);
  });

  it("says playback was blocked when the web view refuses to play", async () => {
    // A second browser whose media elements refuse every start, as a web view does
    // when its autoplay policy forbids it.
    const refusing = await launchBrowser();
    try {
      await refusing.context.addInitScript(() => {
        HTMLMediaElement.prototype.play = () => Promise.reject(new DOMException("play() refused", "NotAllowedError"));
      });
      const other = refusing.page;
      answerPrompts(other, app.promptAnswers);
      await openApp(other, app.host);
      await beginBook(other, "Silent Book");
      await dismissOpening(other);
      await openSettings(other);
      await popover(other).getByRole("button", { name: "Test sound" }).click();
      const message = popover(other).locator(".soundscape-error");
      await message.waitFor();
      assert.equal(await message.textContent(), "Playback was blocked. Press Test sound to try again.");
      assert.equal(await message.getAttribute("role"), "status");
    } finally {
      await refusing.close();
    }
  });

  it("imports a recording for the chosen soundscape and plays it from the project", async () => {
    const folder = await beginBook(app.page, "Own Sound");
    await dismissOpening(app.page);
    const source = path.join(await tempFolder("vw-e2e-audio-"), "Harbour_bells-night.wav");
    await writeFile(source, toneWav(2));
    await openSettings();
    await popover().getByLabel("Soundscape").selectOption("silent-library");
    const notAudio = path.join(path.dirname(source), "notes.mp3");
    await writeFile(notAudio, "not a recording");
    await app.host.control("/test/dialogs", { answers: [notAudio] });
    await popover().getByRole("button", { name: "Import audio…" }).click();
    await popover().getByText("The selected file is not a valid supported audio file").waitFor();
    assert.equal(await popover().getByRole("button", { name: "Remove" }).count(), 0);
    await app.host.control("/test/dialogs", { answers: [source] });
    await popover().getByRole("button", { name: "Import audio…" }).click();
    await popover().getByText("Imported successfully. Press Test sound, or enable Play in Write by Wickglass.").waitFor();
    await popover().getByText("Using project audio: Harbour bells night").waitFor();
    assert.equal(await popover().getByText("Using project audio: Harbour bells night").getAttribute("title"), "Harbour_bells-night.wav");
    assert.equal(
      await popover().getByLabel("Soundscape").locator("option[value=silent-library]").textContent(),
      "Silent Library — audio added",
    );
    assert.equal(await popover().getByRole("button", { name: "Replace audio…" }).count(), 1);

    await popover().getByRole("button", { name: "Test sound" }).click();
    await app.page.waitForFunction(() => {
      const audio = window.__vwPlayed.at(-1);
      return audio && !audio.paused && audio.currentTime > 0.2;
    });
    const audio = await playedAudio();
    assert.equal(audio.loop, true);
    await app.page.getByRole("button", { name: "Save" }).click();
    await app.page.waitForSelector('.save-status[data-status="saved"]');
    const { importedSoundscape } = await readJson(folder, ".vellumwick/session.json");
    assert.match(importedSoundscape.assetPath, /^assets\/audio\/soundscape-[0-9a-f]{32}\.wav$/);
    assert.deepEqual(await readFile(path.join(folder, importedSoundscape.assetPath)), await readFile(source));
    assert.equal(importedSoundscape.soundscapeId, "silent-library");
    assert.ok(decodeURIComponent(audio.src).includes(importedSoundscape.assetPath), audio.src);

    await popover().getByRole("button", { name: "Remove" }).click();
    await app.page.waitForFunction(() => window.__vwPlayed.at(-1).paused);
    assert.equal(await popover().getByRole("button", { name: "Test sound" }).count(), 0);
  });
});

describe("the imported handwriting font", () => {
  it("is offered by the toolbar and drawn in the editor", async () => {
    const folder = await beginBook(app.page, "Hand Book");
    await dismissOpening(app.page);
    const source = path.join(await tempFolder("vw-e2e-font-"), "My_Hand-Font.ttf");
    await copyFile("/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf", source);

    await app.page.getByRole("button", { name: "Book Design" }).click();
    await app.page.getByText("The default handwriting font is in use.").waitFor();
    const tiny = path.join(path.dirname(source), "tiny.ttf");
    await writeFile(tiny, "abc");
    await app.host.control("/test/dialogs", { answers: [tiny] });
    await app.page.getByRole("button", { name: "Import TTF or OTF…" }).click();
    await app.page
      .getByRole("alert")
      .getByText("Handwriting font import failed: The selected file is not a loadable TrueType or OpenType font")
      .waitFor();
    await app.host.control("/test/dialogs", { answers: [source] });
    await app.page.getByRole("button", { name: "Import TTF or OTF…" }).click();
    await app.page.getByText("Active for handwritten marginalia: My Hand Font").waitFor();

    await app.page.getByRole("button", { name: "Desk", exact: true }).click();
    await app.page.click(".draft-editor");
    await app.page.keyboard.type("iiiiiiii");
    await app.page.keyboard.press("Control+a");
    const picker = app.page.getByLabel("Font", { exact: true });
    const option = picker.locator("option").last();
    assert.equal(await option.textContent(), "My Hand Font");
    const familyId = await option.getAttribute("value");
    assert.match(familyId, /^ebbet-hand-[0-9a-f]{32}$/);
    await picker.selectOption(familyId);

    const span = app.page.locator(".draft-editor span[style]");
    assert.match(await span.getAttribute("style"), new RegExp(`font-family: '?${familyId}'?`));
    await app.page.waitForFunction((id) => [...document.fonts].some((face) => face.family.replace(/'|"/g, "") === id && face.status === "loaded"), familyId);
    // Drawn in the monospaced face, narrow letters take a full cell each.
    const widths = await app.page.evaluate((id) => {
      const probe = document.createElement("span");
      probe.textContent = "iiiiiiii";
      probe.style.font = "17px Georgia";
      document.body.append(probe);
      const georgia = probe.getBoundingClientRect().width;
      probe.remove();
      return { georgia, imported: document.querySelector(".draft-editor span[style]").getBoundingClientRect().width };
    }, familyId);
    assert.ok(widths.imported > widths.georgia * 2, JSON.stringify(widths));

    assert.equal(await app.page.locator(`style[data-ebbet-font="${familyId}"]`).count(), 1);
    await app.page.getByRole("button", { name: "Save" }).click();
    await app.page.waitForSelector('.save-status[data-status="saved"]');
    const settings = await readJson(folder, "book/book-settings.json");
    assert.deepEqual(settings.theme.handwrittenTextFont, {
      enabled: true,
      assetPath: `assets/fonts/font-${familyId.slice("ebbet-hand-".length)}.ttf`,
      originalFilename: "My_Hand-Font.ttf",
      displayName: "My Hand Font",
      familyId,
    });
  });
});

describe("writing sessions", () => {
  it("shows the rituals' texts and counts a session once when its close is retried", async () => {
    const folder = await beginBook(app.page, "Ritual Book");
    const opening = app.page.getByRole("dialog", { name: "Project opening" });
    assert.equal(await opening.locator(".ritual-kicker").textContent(), "The wickglass is lit.");
    assert.equal(await opening.locator("h2").textContent(), "Ritual Book");
    await opening.getByText("No previous writing-session history is available yet.").waitFor();
    assert.equal(await opening.getByLabel("Show this when opening projects").isChecked(), true);
    await opening.getByRole("button", { name: "Dismiss opening" }).click();
    await leaveStudy(app.page);

    await app.page.click(".draft-editor");
    await app.page.keyboard.type("One two three four five.");
    await app.page.getByRole("button", { name: "End Writing Session" }).click();
    const closing = app.page.getByRole("dialog", { name: "The desk is left in order." });
    await closing.waitFor();
    assert.deepEqual(await closing.locator("dt").allTextContents(), ["Time writing", "Net words", "Current manuscript total"]);
    assert.deepEqual(await closing.locator("dd").allTextContents(), ["1 minute", "+5 words", "5 words"]);
    await closing.getByText("Scenes edited").waitFor();
    await app.page.keyboard.press("Escape");
    assert.equal(await closing.count(), 0);

    // Let the autosave of the typing finish first, so the one failing write is the close's.
    await app.page.waitForSelector('.save-status[data-status="saved"]');
    await app.page.getByRole("button", { name: "End Writing Session" }).click();
    await app.host.control("/test/fail", { command: "write_project_file", error: "Disk full (os error 28)", times: 1 });
    await closing.getByRole("button", { name: "End session & return to Library" }).click();
    const alert = closing.getByRole("alert");
    await alert.waitFor();
    assert.equal(
      await alert.textContent(),
      "The project could not be saved. Your writing is still open; review the save warning and try again.",
    );
    await closing.getByRole("button", { name: "End session & return to Library" }).click();
    await app.page.waitForSelector(".library");
    const session = await readJson(folder, ".vellumwick/session.json");
    assert.equal(session.completedSessionCount, 1);
    assert.equal(session.lastWritingSession.netWordChange, 5);

    await app.page.locator(".library-book-face").first().click();
    const again = app.page.getByRole("dialog", { name: "Project opening" });
    await again.waitFor();
    const sceneTitle = await app.page.locator(".study-sheet-title").textContent();
    assert.equal(await again.locator("p").nth(1).innerText(), `You last wrote in ${sceneTitle}.`);
    assert.equal(await again.locator("p strong").first().textContent(), sceneTitle);
    await again.getByText("Previous session: 1 minute, net +5 words.").waitFor();
    await again.getByText("Current manuscript: 5 words.").waitFor();
    await again.getByLabel("Show this when opening projects").uncheck();
    assert.equal(await again.count(), 1);
    await again.getByRole("button", { name: "Continue writing" }).click();
    await leaveStudy(app.page);
    await app.page.getByRole("button", { name: "Close", exact: true }).click();
    await app.page.waitForSelector(".library");
    assert.equal((await readJson(folder, ".vellumwick/session.json")).completedSessionCount, 2);
    await app.page.locator(".library-book-face").first().click();
    await leaveStudy(app.page);
    await app.page.waitForSelector(".draft-editor");
    assert.equal(await app.page.getByRole("dialog", { name: "Project opening" }).count(), 0);
  });
});
