import { describe, expect, it } from "vitest";
import { findSoundscape } from "./soundscapes";
import { kDecodeFailedText, kPlaybackBlockedText, SoundscapePlayer, type PlayerAudio, type SoundState } from "./soundscapePlayer";

class FakeAudio {
  loop = false;
  volume = 1;
  paused = true;
  playResult: Promise<void> = Promise.resolve();
  readonly listeners = new Map<string, () => void>();
  constructor(readonly source: string) {}
  play() {
    this.paused = false;
    return this.playResult;
  }
  pause() {
    this.paused = true;
  }
  addEventListener(name: string, run: () => void) {
    this.listeners.set(name, run);
  }
  removeEventListener(name: string) {
    this.listeners.delete(name);
  }
}

/** A hand-turned interval clock: `tick()` runs every live interval once. */
function manualTimers() {
  const live = new Map<number, () => void>();
  let next = 1;
  return {
    live,
    setInterval: (run: () => void) => (live.set(next, run), next++),
    clearInterval: (id: number) => void live.delete(id),
    tick() {
      for (const run of [...live.values()]) run();
    },
  };
}

function setup() {
  const made: FakeAudio[] = [];
  const timers = manualTimers();
  const player = new SoundscapePlayer((source) => {
    const audio = new FakeAudio(source);
    made.push(audio);
    return audio as unknown as PlayerAudio;
  }, timers);
  const messages: string[] = [];
  const sync = (patch: Partial<SoundState> = {}) =>
    player.sync({ active: true, enabled: true, volume: 0.4, hidden: false, reduceMotion: false, soundscape: findSoundscape("quiet-hearth"), ...patch }, (text) => messages.push(text));
  return { made, timers, player, messages, sync };
}

describe("SoundscapePlayer", () => {
  it("fades in over eight ticks to the exact target, looping", () => {
    const { made, timers, sync } = setup();
    expect(sync()).toBe(true);
    const audio = made[0]!;
    expect([audio.source, audio.loop, audio.paused, audio.volume]).toEqual(["/assets/audio/quiet-hearth.mp3", true, false, 0]);
    const volumes: number[] = [];
    for (let tick = 0; tick < 8; tick++) {
      timers.tick();
      volumes.push(audio.volume);
    }
    expect(volumes.slice(0, 7)).toEqual([1, 2, 3, 4, 5, 6, 7].map((n) => (0.4 * n) / 8));
    expect(volumes[7]).toBe(0.4);
    expect(timers.live.size).toBe(0);
  });

  it("fades out over six ticks and pauses at the sixth", () => {
    const { made, timers, player, sync } = setup();
    sync({ reduceMotion: true });
    const audio = made[0]!;
    player.stop(false);
    const volumes: number[] = [];
    for (let tick = 0; tick < 5; tick++) {
      timers.tick();
      volumes.push(audio.volume);
    }
    expect(volumes).toEqual([5, 4, 3, 2, 1].map((n) => (0.4 * n) / 6));
    expect(audio.paused).toBe(false);
    timers.tick();
    expect(audio.paused).toBe(true);
    expect(timers.live.size).toBe(0);
  });

  it.each<[string, Partial<SoundState>]>([
    ["not active", { active: false }],
    ["not enabled", { enabled: false }],
    ["hidden", { hidden: true }],
    ["unavailable", { soundscape: findSoundscape("silent-library") }],
  ])("stops when %s, at once with reduce motion", (_name, patch) => {
    const { made, timers, sync } = setup();
    sync({ reduceMotion: true });
    expect(sync({ ...patch, reduceMotion: true })).toBe(false);
    expect(made[0]!.paused).toBe(true);
    expect(timers.live.size).toBe(0);
  });

  it("keeps the element of the same soundscape and replaces it for another", () => {
    const { made, sync } = setup();
    sync();
    sync({ volume: 0.2 });
    expect(made).toHaveLength(1);
    sync({ soundscape: findSoundscape("night-forest") });
    expect(made).toHaveLength(2);
    expect(made[0]!.paused).toBe(true);
    expect(made[1]!.source).toBe("/assets/audio/night-forest.mp3");
  });

  it("sets the volume at once with reduce motion, clamped to what an element takes", () => {
    const { made, timers, sync } = setup();
    sync({ reduceMotion: true, volume: 3 });
    expect(made[0]!.volume).toBe(1);
    expect(timers.live.size).toBe(0);
  });

  it("reports a refused start as blocked and stops", async () => {
    const made: FakeAudio[] = [];
    const messages: string[] = [];
    const refusing = new SoundscapePlayer((source) => {
      const audio = new FakeAudio(source);
      audio.playResult = Promise.reject(new DOMException("no gesture", "NotAllowedError"));
      made.push(audio);
      return audio as unknown as PlayerAudio;
    });
    const state = { active: true, enabled: true, volume: 0.2, hidden: false, reduceMotion: true, soundscape: findSoundscape("rain-against-glass") };
    expect(refusing.sync(state, (text) => messages.push(text))).toBe(true);
    await Promise.resolve();
    await Promise.resolve();
    expect(messages).toEqual([kPlaybackBlockedText]);
    expect(made[0]!.paused).toBe(true);
  });

  it("reports a decoding error of the current element and stops; an old element's error is ignored", () => {
    const { made, messages, sync } = setup();
    sync();
    sync({ soundscape: findSoundscape("night-forest") });
    made[0]!.listeners.get("error")?.();
    expect(messages).toEqual([]);
    made[1]!.listeners.get("error")!();
    expect(messages).toEqual([kDecodeFailedText]);
    expect(made[1]!.paused).toBe(true);
  });
});
