// The three built-in soundscapes, synthesized from noise and tones. Run as
//   node soundscapes.mjs NAME > out.wav
// with NAME quiet-hearth, rain-against-glass or night-forest; writes the loop as a
// 16-bit mono WAV file at 44.1 kHz.
import {
  RATE, addAt, biquad, brown, drift, events, filter, level, loop, mix, random, toWav, white,
} from "./dsp.mjs";

export const LOOP_SECONDS = 64;
const FADE_SECONDS = 4;
const LENGTH = (LOOP_SECONDS + FADE_SECONDS) * RATE;

// A burst of noise that dies away with time constant `tau` seconds.
function burst(rand, tau, amplitude) {
  const n = Math.ceil(tau * 6 * RATE);
  const out = new Float32Array(n);
  for (let i = 0; i < n; i++) out[i] = (rand() * 2 - 1) * amplitude * Math.exp(-i / (tau * RATE));
  return out;
}

// A decaying tone whose pitch glides from `f0` to `f1` (a drop on glass, a tick).
function ping(f0, f1, tau, amplitude) {
  const n = Math.ceil(tau * 6 * RATE);
  const out = new Float32Array(n);
  let phase = 0;
  for (let i = 0; i < n; i++) {
    const t = i / n;
    phase += (2 * Math.PI * (f0 + (f1 - f0) * t)) / RATE;
    const attack = Math.min(1, i / (0.0004 * RATE));
    out[i] = Math.sin(phase) * amplitude * attack * Math.exp(-i / (tau * RATE));
  }
  return out;
}

// Low crackle and warm rumble: a slow fire roar over brown noise, with small
// crackles, the odd louder snap and short runs of crackles as wood settles.
function quietHearth() {
  const rand = random(0x4ea27);
  const rumble = filter(brown(LENGTH, rand), biquad("lowpass", 140), biquad("highpass", 30));
  const roar = filter(white(LENGTH, rand), biquad("bandpass", 380, 0.6), biquad("lowpass", 900));
  const breath = drift(LENGTH, 1.7, rand);
  const flicker = drift(LENGTH, 0.23, rand);
  for (let i = 0; i < LENGTH; i++) {
    rumble[i] *= 0.75 + 0.25 * breath[i];
    roar[i] *= 0.5 + 0.5 * flicker[i] * breath[i];
  }
  const crackle = new Float32Array(LENGTH);
  for (const at of events(LENGTH, 9, rand)) {
    const r = rand();
    addAt(crackle, burst(rand, 0.0004 + 0.002 * rand(), 0.08 + 0.9 * r ** 6), at);
  }
  for (const at of events(LENGTH, 0.25, rand)) {
    for (const t of events(Math.round(0.6 * RATE), 30, rand)) {
      addAt(crackle, burst(rand, 0.0005 + 0.001 * rand(), 0.1 + 0.25 * rand()), at + t);
    }
  }
  filter(crackle, biquad("highpass", 900), biquad("lowpass", 7000));
  const knocks = new Float32Array(LENGTH);
  for (const at of events(LENGTH, 0.4, rand)) addAt(knocks, burst(rand, 0.006, 0.5 * rand()), at);
  filter(knocks, biquad("lowpass", 500));
  return mix([rumble, -24], [roar, -34], [crackle, -29], [knocks, -38]);
}

// Rain on a window: a filtered wash of noise, dense fine patter, and single drops that
// strike the glass with a short falling "plink".
function rainAgainstGlass() {
  const rand = random(0x4a1b);
  const wash = filter(white(LENGTH, rand), biquad("highpass", 450), biquad("lowpass", 6500),
                      biquad("lowpass", 9000));
  const swell = drift(LENGTH, 3.1, rand);
  for (let i = 0; i < LENGTH; i++) wash[i] *= 0.8 + 0.2 * swell[i];
  const body = filter(brown(LENGTH, rand), biquad("lowpass", 260), biquad("highpass", 40));
  const patter = new Float32Array(LENGTH);
  for (const at of events(LENGTH, 70, rand)) {
    const f = 2400 + 3800 * rand();
    addAt(patter, ping(f, f * 0.92, 0.0015 + 0.003 * rand(), 0.04 + 0.1 * rand() ** 2), at);
  }
  filter(patter, biquad("highpass", 1500));
  const drops = new Float32Array(LENGTH);
  for (const at of events(LENGTH, 3.5, rand)) {
    const f = 900 + 1500 * rand();
    addAt(drops, burst(rand, 0.0006, 0.15), at);
    addAt(drops, ping(f, f * 0.7, 0.012 + 0.02 * rand(), 0.1 + 0.2 * rand()), at);
  }
  return mix([wash, -26], [body, -33], [patter, -31], [drops, -30]);
}

// A cricket: chirps of three short pulses on a high carrier, roughly once a second.
function cricket(rand, carrier, activity) {
  const out = new Float32Array(LENGTH);
  const pulse = Math.round(0.013 * RATE);
  const gap = Math.round(0.03 * RATE);
  let at = Math.round(rand() * RATE);
  while (at < LENGTH - RATE) {
    const a = 0.3 + 0.7 * activity[at];
    for (let p = 0; p < 3; p++) {
      for (let i = 0; i < pulse; i++) {
        const n = at + p * gap + i;
        const env = Math.sin((Math.PI * i) / pulse) ** 2;
        out[n] += Math.sin((2 * Math.PI * carrier * n) / RATE) * env * a;
      }
    }
    at += Math.round((0.75 + 0.5 * rand()) * RATE);
  }
  return out;
}

// An owl's call: "hoo", a pause, then a quick "hu-hoo-oo", with a soft echo.
function owlCall(rand) {
  const notes = [[0, 0.55, 1], [0.95, 0.14, 0.7], [1.18, 0.16, 0.75], [1.42, 0.7, 0.9]];
  const f0 = 340 + 50 * rand();
  const out = new Float32Array(Math.round(3 * RATE));
  for (const [start, seconds, gain] of notes) {
    const n = Math.round(seconds * RATE);
    const s = Math.round(start * RATE);
    let phase = 0;
    for (let i = 0; i < n; i++) {
      const t = i / n;
      const env = Math.min(1, i / (0.05 * RATE)) * Math.min(1, (n - i) / (0.12 * RATE));
      const f = f0 * (1 + 0.04 * Math.sin(Math.PI * t) - 0.06 * t) + 3 * Math.sin(2 * Math.PI * 5 * i / RATE);
      phase += (2 * Math.PI * f) / RATE;
      out[s + i] += (Math.sin(phase) + 0.12 * Math.sin(2 * phase)) * env * gain;
    }
  }
  const d1 = Math.round(0.23 * RATE), d2 = Math.round(0.41 * RATE);
  for (let i = out.length - 1; i >= d2; i--) out[i] += 0.25 * out[i - d1] + 0.12 * out[i - d2];
  return out;
}

// Night in a forest: soft wind through the trees, a few crickets and now and then an
// owl. Owl calls stay clear of the crossfaded stretch so no call is heard doubled.
function nightForest() {
  const rand = random(0x0f0e57);
  const gust = drift(LENGTH, 4.3, rand);
  const centre = drift(LENGTH, 2.9, rand);
  const wind = brown(LENGTH, rand);
  const hiss = white(LENGTH, rand);
  // A state-variable bandpass, whose centre can move every sample without a click.
  let low = 0, band = 0;
  const leaves = biquad("highpass", 2500);
  for (let i = 0; i < LENGTH; i++) {
    const f = 2 * Math.sin((Math.PI * (250 + 500 * centre[i])) / RATE);
    const high = wind[i] - low - 1.2 * band;
    band += f * high;
    low += f * band;
    const g = 0.35 + 0.65 * gust[i];
    wind[i] = band * g;
    hiss[i] = leaves(hiss[i]) * g * g;
  }
  filter(wind, biquad("lowpass", 1400));
  filter(hiss, biquad("lowpass", 7000));
  const owls = new Float32Array(LENGTH);
  for (let at = FADE_SECONDS + 3 + 4 * rand(); at < LOOP_SECONDS - 4; at += 14 + 8 * rand()) {
    addAt(owls, owlCall(rand), Math.round(at * RATE));
  }
  return mix(
    [wind, -27], [hiss, -42],
    [cricket(rand, 4400, drift(LENGTH, 7, rand)), -36],
    [cricket(rand, 4900, drift(LENGTH, 9, rand)), -39],
    [cricket(rand, 5350, drift(LENGTH, 11, rand)), -42],
    [owls, -15, "peak"],
  );
}

const SCAPES = {
  "quiet-hearth": [quietHearth, -24],
  "rain-against-glass": [rainAgainstGlass, -22],
  "night-forest": [nightForest, -26],
};

const name = process.argv[2];
if (!(name in SCAPES)) {
  process.stderr.write(`soundscapes: unknown name ${name}; one of ${Object.keys(SCAPES).join(", ")}\n`);
  process.exit(2);
}
const [make, rms] = SCAPES[name];
process.stdout.write(toWav(level(loop(make(), LOOP_SECONDS, FADE_SECONDS), rms)));
