"""Painting primitives for the Study plates: noise, blur, anti-aliased shapes with
local (u, v) coordinates, materials and form shading. Everything works on float32
arrays in display space (0..1), restricted to the bounding box being painted."""

import numpy as np
from PIL import Image

F32 = np.float32
LIGHT = np.array([-0.55, -0.65, 0.52], F32)  # from the upper left, towards the viewer
LIGHT /= np.linalg.norm(LIGHT)


def rng(seed):
    return np.random.default_rng(seed)


def resize(a, w, h):
    return np.asarray(Image.fromarray(np.ascontiguousarray(a, F32), "F").resize((w, h), Image.BICUBIC))


def noise(h, w, sx, sy=None, seed=0):
    """Smooth value noise of unit deviation; features about sx by sy pixels."""
    sy = sx if sy is None else sy
    gh, gw = max(3, int(h / sy) + 3), max(3, int(w / sx) + 3)
    g = rng(seed).standard_normal((gh, gw)).astype(F32)
    big = resize(g, int(gw * sx), int(gh * sy))
    out = big[: h, : w]
    if out.shape != (h, w):
        out = np.pad(out, ((0, h - out.shape[0]), (0, w - out.shape[1])), mode="edge")
    s = out.std()
    return (out - out.mean()) / (s if s > 1e-6 else 1)


def fbm(h, w, scale, octaves=4, seed=0, aniso=1.0):
    total = np.zeros((h, w), F32)
    amp, norm = 1.0, 0.0
    for i in range(octaves):
        s = max(1.5, scale / (2 ** i))
        total += amp * noise(h, w, s * aniso, s, seed + 17 * i)
        norm += amp
        amp *= 0.5
    return total / norm


def _box(a, r, axis):
    if r < 1:
        return a
    a = np.moveaxis(a, axis, 0)
    p = np.concatenate([np.repeat(a[:1], r + 1, 0), a, np.repeat(a[-1:], r, 0)], 0)
    c = np.cumsum(p, 0, dtype=F32)
    out = (c[2 * r + 1:] - c[: -2 * r - 1]) / (2 * r + 1)
    return np.moveaxis(out, 0, axis)


def blur(a, sigma):
    """Close to a Gaussian: three box passes; large radii work on a reduced copy."""
    if sigma < 0.5:
        return a
    if sigma > 12 and a.ndim == 2:
        f = sigma / 6
        h, w = a.shape
        sw, sh = max(2, int(w / f)), max(2, int(h / f))
        small = resize(a, sw, sh)
        return resize(blur(small, 6), w, h)
    if sigma > 12:
        return np.stack([blur(a[..., c], sigma) for c in range(a.shape[2])], -1)
    r = max(1, int(round(sigma * 0.93)))
    for axis in (0, 1):
        for _ in range(3):
            a = _box(a, r, axis)
    return a


def shift(a, dx, dy):
    out = np.zeros_like(a)
    h, w = a.shape[:2]
    dx, dy = int(dx), int(dy)
    ys, yd = (slice(0, h - dy), slice(dy, h)) if dy >= 0 else (slice(-dy, h), slice(0, h + dy))
    xs, xd = (slice(0, w - dx), slice(dx, w)) if dx >= 0 else (slice(-dx, w), slice(0, w + dx))
    out[yd, xd] = a[ys, xs]
    return out


class Box:
    """An integer pixel box on the canvas with its pixel-centre coordinates."""

    def __init__(self, x0, y0, x1, y1, W, H, pad=3):
        self.x0, self.y0 = max(0, int(np.floor(x0)) - pad), max(0, int(np.floor(y0)) - pad)
        self.x1, self.y1 = min(W, int(np.ceil(x1)) + pad), min(H, int(np.ceil(y1)) + pad)
        self.w, self.h = max(1, self.x1 - self.x0), max(1, self.y1 - self.y0)
        self.yy, self.xx = np.mgrid[self.y0: self.y0 + self.h, self.x0: self.x0 + self.w].astype(F32) + 0.5

    @property
    def sl(self):
        return (slice(self.y0, self.y0 + self.h), slice(self.x0, self.x0 + self.w))


def cross(ax, ay, bx, by):
    return ax * by - ay * bx


def quad_uv(box, q):
    """Inverse bilinear map of the quad q = [tl, tr, br, bl]: (u, v) for every pixel."""
    (ax, ay), (bx, by), (cx, cy), (dx, dy) = q
    ex, ey = bx - ax, by - ay
    fx, fy = dx - ax, dy - ay
    gx, gy = ax - bx + cx - dx, ay - by + cy - dy
    hx, hy = box.xx - ax, box.yy - ay
    k2 = cross(gx, gy, fx, fy)
    k1 = cross(ex, ey, fx, fy) + cross(hx, hy, gx, gy)
    k0 = cross(hx, hy, ex, ey)
    if abs(k2) < 1e-4:
        v = -k0 / np.where(np.abs(k1) < 1e-9, 1e-9, k1)
    else:
        disc = np.sqrt(np.maximum(k1 * k1 - 4 * k0 * k2, 0))
        v1 = (-k1 - disc) / (2 * k2)
        v2 = (-k1 + disc) / (2 * k2)
        v = np.where((v1 >= -0.05) & (v1 <= 1.05), v1, v2)
    den = ex + gx * v
    den2 = ey + gy * v
    u = np.where(np.abs(den) > np.abs(den2), (hx - fx * v) / np.where(np.abs(den) < 1e-9, 1e-9, den),
                 (hy - fy * v) / np.where(np.abs(den2) < 1e-9, 1e-9, den2))
    return u.astype(F32), v.astype(F32)


def poly_alpha(box, pts):
    """Anti-aliased coverage of a convex polygon given in pixels."""
    pts = np.asarray(pts, F32)
    area = 0.5 * np.sum(pts[:, 0] * np.roll(pts[:, 1], -1) - np.roll(pts[:, 0], -1) * pts[:, 1])
    if area < 0:
        pts = pts[::-1]
    d = np.full((box.h, box.w), 1e9, F32)
    n = len(pts)
    for i in range(n):
        (x0, y0), (x1, y1) = pts[i], pts[(i + 1) % n]
        ex, ey = x1 - x0, y1 - y0
        L = max(1e-6, float(np.hypot(ex, ey)))
        di = (ex * (box.yy - y0) - ey * (box.xx - x0)) / L
        d = np.minimum(d, di)
    return np.clip(d + 0.5, 0, 1)


def ellipse_alpha(box, cx, cy, rx, ry):
    q = np.sqrt(((box.xx - cx) / rx) ** 2 + ((box.yy - cy) / ry) ** 2)
    return np.clip((1 - q) * min(rx, ry) + 0.5, 0, 1)


def rrect_alpha(box, x0, y0, x1, y1, r):
    cx, cy = (x0 + x1) / 2, (y0 + y1) / 2
    hx, hy = (x1 - x0) / 2 - r, (y1 - y0) / 2 - r
    qx = np.abs(box.xx - cx) - hx
    qy = np.abs(box.yy - cy) - hy
    d = np.hypot(np.maximum(qx, 0), np.maximum(qy, 0)) + np.minimum(np.maximum(qx, qy), 0) - r
    return np.clip(0.5 - d, 0, 1)


def lerp(a, b, t):
    t = np.asarray(t, F32)
    if t.ndim == 2:
        t = t[..., None]
    return np.asarray(a, F32) * (1 - t) + np.asarray(b, F32) * t


def col(hexstr):
    hexstr = hexstr.lstrip("#")
    return np.array([int(hexstr[i: i + 2], 16) / 255 for i in (0, 2, 4)], F32)


def bevel(alpha, radius, strength=1.0):
    """Form shading of a soft-edged body: the coverage blurred into a height field,
    lit from the room's light. Returns a multiplier around 1."""
    hgt = blur(alpha.astype(F32), radius)
    gy, gx = np.gradient(hgt)
    nx, ny = -gx * radius * 2.2, -gy * radius * 2.2
    nz = np.ones_like(nx)
    L = np.sqrt(nx * nx + ny * ny + nz * nz)
    lam = (nx * LIGHT[0] + ny * LIGHT[1] + nz * LIGHT[2]) / L
    base = LIGHT[2]
    return (1 + strength * (lam - base) * 1.6).astype(F32)


def edge_dark(u, v, k=0.25, p=3.0):
    """Darkening towards the edges of a (u, v) patch: occlusion and wear."""
    e = np.minimum(np.minimum(u, 1 - u), np.minimum(v, 1 - v))
    return (1 - k * np.exp(-np.clip(e, 0, 1) * p * 10)).astype(F32)


def wood(box, u, v, base, seed, rings=14.0, along="u", dark=0.35, scale=1.0):
    """Long-grain wood: warped growth lines, pores and plank-to-plank variation."""
    h, w = box.h, box.w
    warp = fbm(h, w, 90 * scale, 3, seed, aniso=4 if along == "u" else 0.25)
    t = (v if along == "u" else u) * rings + 0.9 * warp
    lines = 0.5 + 0.5 * np.sin(2 * np.pi * t)
    lines = lines ** 4
    pores = noise(h, w, 14 * scale if along == "u" else 2, 2 if along == "u" else 14 * scale, seed + 3)
    fine = noise(h, w, 3, 3, seed + 5)
    shade = 1 - dark * lines + 0.045 * pores + 0.03 * fine
    c = np.asarray(base, F32)[None, None, :] * shade[..., None]
    warm = fbm(h, w, 260 * scale, 2, seed + 9)
    c = c * (1 + 0.07 * warm[..., None] * np.array([1.0, 0.8, 0.5], F32))
    return c


def mottle(box, base, seed, scale=40, amount=0.12, fine=0.04):
    h, w = box.h, box.w
    n = fbm(h, w, scale, 4, seed)
    f = noise(h, w, 2.5, 2.5, seed + 1)
    hue = fbm(h, w, scale * 3, 2, seed + 2)
    c = np.asarray(base, F32)[None, None, :] * (1 + amount * n + fine * f)[..., None]
    return c * (1 + 0.05 * hue[..., None] * np.array([1.0, 0.2, -0.8], F32))


def flat(box, c):
    return np.broadcast_to(np.asarray(c, F32), (box.h, box.w, 3)).copy()


def strokes(h, w, seed, length=42, width=6, angle=0.0):
    """Brush-stroke texture: stretched noise, turned by angle (degrees)."""
    if angle:
        s = int(np.hypot(h, w)) + 4
        n = noise(s, s, length, width, seed)
        img = Image.fromarray(n, "F").rotate(angle, Image.BILINEAR)
        a = np.asarray(img)
        oy, ox = (s - h) // 2, (s - w) // 2
        return a[oy: oy + h, ox: ox + w]
    return noise(h, w, length, width, seed)


def arc(t):
    """sin(pi t) on 0..1, never below 0 (safe under fractional powers)."""
    return np.clip(np.sin(np.clip(t, 0, 1) * np.pi), 0, 1)
