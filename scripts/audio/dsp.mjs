// Small signal-processing pieces for the soundscape synthesis: a seeded random source
// (so a re-run renders the same files), RBJ biquad filters, smoothed random motion and
// a soft limiter. Plain numbers in, plain numbers out.

export const RATE = 44100;

// mulberry32: small, fast and fully determined by its seed.
export function random(seed) {
  let a = seed >>> 0;
  return () => {
    a = (a + 0x6d2b79f5) >>> 0;
    let t = a;
    t = Math.imul(t ^ (t >>> 15), t | 1);
    t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  };
}

// A biquad from the RBJ cookbook; `kind` is "lowpass", "highpass" or "bandpass"
// (constant 0 dB peak gain).
export function biquad(kind, frequency, q = Math.SQRT1_2) {
  const w = (2 * Math.PI * frequency) / RATE;
  const alpha = Math.sin(w) / (2 * q);
  const cos = Math.cos(w);
  let b0, b1, b2;
  if (kind === "lowpass") [b0, b1, b2] = [(1 - cos) / 2, 1 - cos, (1 - cos) / 2];
  else if (kind === "highpass") [b0, b1, b2] = [(1 + cos) / 2, -(1 + cos), (1 + cos) / 2];
  else [b0, b1, b2] = [alpha, 0, -alpha];
  const a0 = 1 + alpha;
  const c = [b0 / a0, b1 / a0, b2 / a0, (-2 * cos) / a0, (1 - alpha) / a0];
  let x1 = 0, x2 = 0, y1 = 0, y2 = 0;
  return (x) => {
    const y = c[0] * x + c[1] * x1 + c[2] * x2 - c[3] * y1 - c[4] * y2;
    x2 = x1; x1 = x; y2 = y1; y1 = y;
    return y;
  };
}

// Runs `filters` in series over `signal` in place.
export function filter(signal, ...filters) {
  for (let i = 0; i < signal.length; i++) {
    let v = signal[i];
    for (const f of filters) v = f(v);
    signal[i] = v;
  }
  return signal;
}

export function white(length, rand) {
  const out = new Float32Array(length);
  for (let i = 0; i < length; i++) out[i] = rand() * 2 - 1;
  return out;
}

// Brown noise: integrated white noise with a leak, so it never drifts off.
export function brown(length, rand) {
  const out = new Float32Array(length);
  let v = 0;
  for (let i = 0; i < length; i++) {
    v = v * 0.998 + (rand() * 2 - 1) * 0.06;
    out[i] = v;
  }
  return out;
}

// A slow random movement between 0 and 1: random targets every `period` seconds,
// joined by cosine curves.
export function drift(length, period, rand) {
  const out = new Float32Array(length);
  const step = Math.max(1, Math.round(period * RATE));
  let from = rand(), to = rand();
  for (let i = 0; i < length; i++) {
    const k = i % step;
    if (k === 0 && i > 0) { from = to; to = rand(); }
    const t = (1 - Math.cos((Math.PI * k) / step)) / 2;
    out[i] = from + (to - from) * t;
  }
  return out;
}

// Event times (in samples) of a Poisson process of `rate` events a second.
export function events(length, rate, rand, from = 0) {
  const out = [];
  let t = from;
  for (;;) {
    t += (-Math.log(1 - rand()) / rate) * RATE;
    if (t >= length) return out;
    out.push(Math.floor(t));
  }
}

// Adds `gain` times signal `part` into `into` from sample `at` on.
export function addAt(into, part, at, gain = 1) {
  const n = Math.min(part.length, into.length - at);
  for (let i = 0; i < n; i++) into[at + i] += part[i] * gain;
}

export function rmsOf(signal) {
  let sum = 0;
  for (const v of signal) sum += v * v;
  return Math.sqrt(sum / signal.length);
}

export function peakOf(signal) {
  let peak = 0;
  for (const v of signal) peak = Math.max(peak, Math.abs(v));
  return peak;
}

// Sums [signal, dB] parts, each first scaled so that its RMS (or, for a part marked
// "peak", its peak) sits at that level: the balance reads in decibels.
export function mix(...parts) {
  const out = new Float32Array(parts[0][0].length);
  for (const [signal, db, by = "rms"] of parts) {
    const measured = by === "peak" ? peakOf(signal) : rmsOf(signal);
    const gain = Math.pow(10, db / 20) / measured;
    for (let i = 0; i < out.length; i++) out[i] += signal[i] * gain;
  }
  return out;
}

// Scales to the given RMS level (dBFS) and rounds off the rare peaks softly instead
// of clipping them.
export function level(signal, rmsDb) {
  const gain = Math.pow(10, rmsDb / 20) / rmsOf(signal);
  const knee = 0.6, room = 0.35;
  for (let i = 0; i < signal.length; i++) {
    const v = signal[i] * gain;
    const a = Math.abs(v);
    signal[i] = a <= knee ? v : Math.sign(v) * (knee + room * Math.tanh((a - knee) / room));
  }
  return signal;
}

// Makes a loop of `loopSeconds` from a signal that runs `fadeSeconds` longer: the
// extra tail is crossfaded (equal power) into the head, so the sample after the
// loop's last one is the one that followed it in the rendered signal.
export function loop(signal, loopSeconds, fadeSeconds) {
  const length = Math.round(loopSeconds * RATE);
  const fade = Math.round(fadeSeconds * RATE);
  if (signal.length < length + fade) throw new RangeError("signal too short for the loop");
  const out = signal.slice(0, length);
  for (let i = 0; i < fade; i++) {
    const t = (i / fade) * (Math.PI / 2);
    out[i] = signal[i] * Math.sin(t) + signal[length + i] * Math.cos(t);
  }
  return out;
}

// A mono 16-bit WAV file of `signal`.
export function toWav(signal) {
  const out = Buffer.alloc(44 + signal.length * 2);
  out.write("RIFF", 0);
  out.writeUInt32LE(36 + signal.length * 2, 4);
  out.write("WAVEfmt ", 8);
  out.writeUInt32LE(16, 16);
  out.writeUInt16LE(1, 20);  // PCM
  out.writeUInt16LE(1, 22);  // mono
  out.writeUInt32LE(RATE, 24);
  out.writeUInt32LE(RATE * 2, 28);
  out.writeUInt16LE(2, 32);
  out.writeUInt16LE(16, 34);
  out.write("data", 36);
  out.writeUInt32LE(signal.length * 2, 40);
  for (let i = 0; i < signal.length; i++) {
    const v = Math.max(-1, Math.min(1, signal[i]));
    out.writeInt16LE(Math.round(v * 32767), 44 + i * 2);
  }
  return out;
}
