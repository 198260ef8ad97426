"""The Study's moving effects, painted frame by frame on black for screen blending
and encoded as VP9 WebM: the candle flame (30.75 s) and the fire (6 s). Every
movement is periodic over the clip's length, so the last frame leads into the first
as any frame leads into the next. Also writes the fire's poster, its first frame.
Usage: effects.py CANDLE_WEBM FIRE_WEBM POSTER_WEBP"""

import subprocess
import sys

import numpy as np
from PIL import Image

FPS = 24
F32 = np.float32


def periodic(t, period, seed, harmonics=(1, 2, 3, 5, 8, 13)):
    """Smooth noise in time with whole cycles over the period: loops exactly."""
    r = np.random.default_rng(seed)
    out = 0.0
    for k in harmonics:
        out += np.sin(2 * np.pi * k * t / period + r.uniform(0, 2 * np.pi)) / k ** 0.8
    return out / 2.2


def tile_noise(h, w, sx, sy, seed):
    """Noise that wraps at both edges (filtered in frequency space)."""
    r = np.random.default_rng(seed)
    white = r.standard_normal((h, w))
    fy = np.fft.fftfreq(h)[:, None]
    fx = np.fft.fftfreq(w)[None, :]
    f = np.sqrt((fx * sx) ** 2 + (fy * sy) ** 2)
    spectrum = np.fft.fft2(white) * np.exp(-f * f * 4)
    n = np.real(np.fft.ifft2(spectrum))
    return ((n - n.mean()) / n.std()).astype(F32)


def encode(frames, w, h, path, crf):
    # One thread and no random identifiers: a second run writes the same bytes.
    cmd = ["ffmpeg", "-v", "error", "-y", "-f", "rawvideo", "-pix_fmt", "rgb24", "-s", f"{w}x{h}", "-r", str(FPS),
           "-i", "-", "-c:v", "libvpx-vp9", "-b:v", "0", "-crf", str(crf), "-threads", "1", "-cpu-used", "4",
           "-pix_fmt", "yuv420p", "-an", "-fflags", "+bitexact", "-flags:v", "+bitexact", path]
    proc = subprocess.Popen(cmd, stdin=subprocess.PIPE)
    for frame in frames:
        proc.stdin.write((np.clip(frame, 0, 1) * 255 + 0.5).astype(np.uint8).tobytes())
    proc.stdin.close()
    if proc.wait() != 0:
        raise SystemExit(f"ffmpeg failed on {path}")


def flame_colour(heat):
    """Black through deep red, orange and yellow to a pale core."""
    stops = np.array([0.0, 0.25, 0.5, 0.75, 1.0], F32)
    colours = np.array([[0, 0, 0], [0.55, 0.08, 0.02], [1.0, 0.45, 0.08], [1.0, 0.8, 0.35], [1.0, 0.97, 0.85]], F32)
    heat = np.clip(heat, 0, 1)
    return np.stack([np.interp(heat, stops, colours[:, c]) for c in range(3)], -1)


def candle_frames(w=192, h=320, seconds=30.75):
    count = int(round(seconds * FPS))
    yy, xx = np.mgrid[0:h, 0:w].astype(F32) + 0.5
    base_y, cx = h * 0.9, w / 2
    for i in range(count):
        t = i / FPS
        tall = 1 + 0.09 * periodic(t, seconds, 1) + 0.05 * periodic(t * 3, seconds * 3, 2)
        sway = 0.05 * w * periodic(t, seconds, 3) + 0.02 * w * periodic(t * 4, seconds * 4, 4)
        fh, fw = h * 0.62 * tall, w * 0.14 * (1 + 0.04 * periodic(t * 2, seconds * 2, 5))
        s = np.clip((base_y - yy) / fh, 0, 1.2)
        x = xx - cx - sway * s * s
        half = fw * np.sqrt(np.clip(s, 0, 1)) * np.clip(1 - s, 0, 1) ** 0.9 * 1.9 + 0.5
        d = np.abs(x) / half
        body = np.clip(1.2 - d, 0, 1) * (s > 0) * (s < 1)
        body = body ** 0.7
        core = np.exp(-(x / (fw * 0.45)) ** 2 - ((s - 0.32) / 0.22) ** 2)
        heat = body * (0.55 + 0.45 * (1 - s)) + core * 0.45
        rgb = flame_colour(heat)
        # the blue root of the flame, just above the wick
        blue = np.exp(-(x / (fw * 0.9)) ** 2 - ((s - 0.05) / 0.06) ** 2) * 0.5
        rgb += blue[..., None] * np.array([0.15, 0.25, 0.7], F32)
        halo = np.exp(-((xx - cx - sway * 0.3) ** 2 + (yy - base_y + fh * 0.4) ** 2) / (w * w * 0.28))
        rgb += (halo * 0.22 * (1 + 0.15 * periodic(t * 5, seconds * 5, 6)))[..., None] * np.array([1.0, 0.55, 0.2], F32)
        wick = (np.abs(xx - cx) < 1.3) & (yy > base_y - 6) & (yy < base_y + 6)
        rgb[wick] = rgb[wick] * 0.3
        yield rgb


def fire_frames(w=512, h=448, seconds=6.0):
    count = int(round(seconds * FPS))
    yy, xx = np.mgrid[0:h, 0:w].astype(F32) + 0.5
    up = 1 - yy / h  # 0 at the bottom
    u = xx / w - 0.5
    # flame tongues: features taller than wide, finer octaves rising faster
    octaves = [(tile_noise(h, w, 5 * 2 ** k, 14 * 2 ** k, 10 + k), 1 + k, 0.55 ** k) for k in range(4)]
    sway = tile_noise(h, w, 4, 10, 20)
    width = 0.3 * (1 - 0.5 * up)
    env = np.exp(-(u / width) ** 2) * np.clip(1 - up / 0.95, 0, 1) ** 1.3
    for i in range(count):
        t = i / FPS
        turb = np.zeros((h, w), F32)
        for n, cycles, amp in octaves:
            # each octave rises a whole number of tile heights over the loop
            dy = int(round(h * cycles * t / seconds)) % h
            dx = int(round(6 * np.sin(2 * np.pi * t / seconds * cycles)))
            turb += amp * np.roll(np.roll(n, -dy, 0), dx, 1)
        dy = int(round(h * t / seconds)) % h
        bend = np.roll(sway, -dy, 0)
        tongues = 0.55 + 0.45 * np.cos(2 * np.pi * (u * 4.5 + 0.12 * bend + 0.08 * turb))
        heat = env * (0.75 + 0.5 * turb) * (0.45 + 0.75 * tongues) - up * 0.42
        heat = np.clip(heat * 1.35, 0, 1.1)
        rgb = flame_colour(heat)
        # glowing bed of embers
        bed = np.exp(-(u / 0.3) ** 2 - (up / 0.06) ** 2) * (0.7 + 0.2 * octaves[2][0][:, ::-1][(np.arange(h) + i) % h])
        rgb += bed[..., None] * np.array([0.9, 0.3, 0.05], F32)
        yield rgb


def main(argv):
    candle, fire, poster = argv[1:4]
    encode(candle_frames(), 192, 320, candle, 38)
    encode(fire_frames(), 512, 448, fire, 36)
    first = next(fire_frames())
    Image.fromarray((np.clip(first, 0, 1) * 255 + 0.5).astype(np.uint8), "RGB").save(poster, "WEBP", quality=82, method=5)
    print("render-study: candle flame, fire loop and fire poster")


if __name__ == "__main__":
    main(sys.argv)
