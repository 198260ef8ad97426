// The page's one soundscape player: at most one looping audio element, faded in over
// 280 ms and out over 210 ms, and stopped at once when motion is to be reduced.
import { findSoundscape, type Soundscape } from "./soundscapes";

export const kFadeTickMs = 35;
export const kDecodeFailedText = "This audio file could not be decoded or played.";
export const kPlaybackBlockedText = "Playback was blocked. Press Test sound to try again.";

/** The part of an audio element the player drives. */
export type PlayerAudio = Pick<
  HTMLAudioElement,
  "loop" | "volume" | "paused" | "play" | "pause" | "addEventListener" | "removeEventListener"
>;

export type SoundState = {
  active: boolean;
  enabled: boolean;
  volume: number;
  hidden: boolean;
  reduceMotion: boolean;
  soundscape: Soundscape;
};

type Timers = {
  setInterval(run: () => void, ms: number): number;
  clearInterval(id: number): void;
};

const pageTimers: Timers = {
  setInterval: (run, ms) => window.setInterval(run, ms),
  clearInterval: (id) => window.clearInterval(id),
};

// An element takes volumes 0 to 1 only, and stored preferences are not range-checked.
const clampVolume = (volume: number) => (Number.isFinite(volume) ? Math.min(1, Math.max(0, volume)) : 0);

export class SoundscapePlayer {
  private audio: PlayerAudio | null = null;
  private audioId: string | null = null;
  private fade: number | null = null;
  private onError: (() => void) | null = null;

  constructor(
    private readonly makeAudio: (source: string) => PlayerAudio = (source) => new Audio(source),
    private readonly timers: Timers = pageTimers,
  ) {}

  /**
   * Plays or stops for `state`; `message` receives the texts of a failed start.
   * Returns whether the player is (starting to) play.
   */
  sync(state: SoundState, message: (text: string) => void = () => undefined): boolean {
    if (!state.active || !state.enabled || state.hidden || !state.soundscape.available) {
      this.stop(state.reduceMotion);
      return false;
    }
    const audio = this.audioFor(state.soundscape, message);
    this.cancelFade();
    const target = clampVolume(state.volume);
    if (state.reduceMotion) {
      audio.volume = target;
    } else {
      audio.volume = 0;
      let tick = 0;
      this.fade = this.timers.setInterval(() => {
        tick += 1;
        audio.volume = tick >= 8 ? target : (target * tick) / 8;
        if (tick >= 8) this.cancelFade();
      }, kFadeTickMs);
    }
    audio.play().catch((failure: unknown) => {
      // A pause of our own interrupts a pending start; that is no refusal.
      if (failure instanceof DOMException && failure.name === "AbortError") return;
      if (this.audio !== audio) return;
      message(kPlaybackBlockedText);
      this.stop(true);
    });
    return true;
  }

  /** Stops at once, or fades out over six ticks and pauses, when `immediate` is false. */
  stop(immediate = true): void {
    this.cancelFade();
    const audio = this.audio;
    if (audio === null) return;
    if (immediate || audio.paused) {
      audio.pause();
      return;
    }
    const start = audio.volume;
    let tick = 0;
    this.fade = this.timers.setInterval(() => {
      tick += 1;
      if (tick >= 6) {
        this.cancelFade();
        audio.pause();
        return;
      }
      audio.volume = (start * (6 - tick)) / 6;
    }, kFadeTickMs);
  }

  private audioFor(soundscape: Soundscape, message: (text: string) => void): PlayerAudio {
    if (this.audio !== null && this.audioId === soundscape.id) return this.audio;
    this.stop(true);
    this.detach();
    const audio = this.makeAudio(soundscape.source);
    audio.loop = true;
    this.onError = () => {
      if (this.audio !== audio) return;
      message(kDecodeFailedText);
      this.stop(true);
    };
    audio.addEventListener("error", this.onError);
    this.audio = audio;
    this.audioId = soundscape.id;
    return audio;
  }

  private detach(): void {
    if (this.audio !== null && this.onError !== null) this.audio.removeEventListener("error", this.onError);
    this.audio = null;
    this.audioId = null;
    this.onError = null;
  }

  private cancelFade(): void {
    if (this.fade === null) return;
    this.timers.clearInterval(this.fade);
    this.fade = null;
  }
}

const pagePlayer = new SoundscapePlayer();

/**
 * Plays or stops the page's player for this state; the soundscape is the one given,
 * else the built-in entry of `soundscapeId`. Returns whether it is (starting to) play.
 */
export function syncSoundscape(
  active: boolean,
  enabled: boolean,
  volume: number,
  hidden: boolean = document.visibilityState === "hidden",
  soundscapeId = "quiet-hearth",
  reduceMotion = false,
  soundscape?: Soundscape | null,
  message?: (text: string) => void,
): boolean {
  return pagePlayer.sync(
    { active, enabled, volume, hidden, reduceMotion, soundscape: soundscape ?? findSoundscape(soundscapeId) },
    message,
  );
}

/** Stops the page's player at once. */
export function stopSoundscape(): void {
  pagePlayer.stop(true);
}
