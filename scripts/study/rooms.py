"""The two built-in rooms: walls, floor, window and view, furniture and hearth laid
out around the hotspot and region tables, then every table object painted in its
own outline. Positions that are not in the tables follow from those that are."""

import numpy as np
from PIL import Image

import objects as ob
from paintkit import (F32, Box, arc, blur, col, edge_dark, ellipse_alpha, fbm, flat, lerp, mottle, noise,
                      poly_alpha, quad_uv, rng, wood)
from scene import Scene

W, H = 3840, 2160


def quads(table, key):
    """Pixel quads (tl, tr, br, bl) by id from a hotspots or regions file."""
    out = {}
    for item in table[key]:
        b = item["bounds"]
        x, y, w, h = b["x"] * W, b["y"] * H, b["width"] * W, b["height"] * H
        pts = item.get("points") or [{"x": 0, "y": 0}, {"x": 1, "y": 0}, {"x": 1, "y": 1}, {"x": 0, "y": 1}]
        pts = [(x + p["x"] * w, y + p["y"] * h) for p in pts]
        out[item["id"]] = order_corners(pts)
        out[item["id"] + "#type"] = item.get("type")
    return out


def order_corners(pts):
    """Top-left, top-right, bottom-right, bottom-left, as the page orders a quad."""
    pts = [tuple(p) for p in pts]
    s = sorted(pts, key=lambda p: p[0] + p[1])
    d = sorted(pts, key=lambda p: p[0] - p[1])
    return [s[0], d[-1], s[-1], d[0]]


def region_of(regions, kind):
    for key, value in regions.items():
        if key.endswith("#type") and value == kind:
            return regions[key[:-5]]
    raise KeyError(kind)


def rect(x0, y0, x1, y1):
    return [(x0, y0), (x1, y0), (x1, y1), (x0, y1)]


# ---- surfaces ------------------------------------------------------------------


def plaster(sc, x0, y0, x1, y1, base, name=None):
    seed = sc.next_seed()
    b = sc.box(x0, y0, x1, y1, 0)
    c = mottle(b, col(base), seed, 180, 0.06, 0.025)
    trowel = ob.noise(b.h, b.w, 90, 30, seed + 1)
    c = c * (1 + 0.03 * trowel)[..., None]
    sc.put(b, np.ones((b.h, b.w), F32), c, name)


def planks(sc, y0, y1, base, vx, vy, count=22, seed_add=0):
    """A plank floor receding to the vanishing point (vx, vy)."""
    seed = sc.next_seed() + seed_add
    b = sc.box(0, y0, W, y1, 0)
    depth = (b.yy - vy) / (y1 - vy)  # 1 at the bottom edge, smaller further away
    xw = vx + (b.xx - vx) / np.maximum(depth, 1e-3)  # position on the floor
    u = xw / W
    plank = np.floor(u * count)
    fu = u * count - plank
    r = rng(seed)
    tone = r.uniform(0.85, 1.12, 400)[(plank.astype(int) % 400)]
    v = 1 / np.maximum(depth, 1e-3)
    c = wood(b, fu, v * 0.3 + plank * 0.37, col(base), seed, 3, along="v", dark=0.25)
    c = c * tone[..., None]
    seam = np.clip(np.minimum(fu, 1 - fu) * count * W * depth / W * 0.8, 0, 1)
    c = c * (0.55 + 0.45 * seam)[..., None]
    ends = ((v * 2.1 + (plank % 3) * 0.37) % 1) < 0.012
    c = np.where(ends[..., None], c * 0.6, c)
    c = c * (0.7 + 0.35 * depth)[..., None]
    sc.put(b, np.ones((b.h, b.w), F32), c, "floor")


def upright_books(sc, x0, y0, x1, y1, palette, seed=None, lean_last=True):
    seed = sc.next_seed() if seed is None else seed
    r = rng(seed)
    x = x0
    while x < x1 - 8:
        bw = r.uniform(0.035, 0.07) * (y1 - y0) * 1.6
        if x + bw > x1:
            bw = x1 - x
        top = y0 + r.uniform(0.0, 0.28) * (y1 - y0)
        cover = col(palette[r.integers(len(palette))]) * r.uniform(0.8, 1.1)

        def fn(b, u, v, cover=cover, s=int(r.integers(1 << 30))):
            c = mottle(b, cover, s, 20, 0.1, 0.05)
            for bv in (0.12, 0.2, 0.82):
                c = np.where((np.abs(v - bv) < 0.01)[..., None], lerp(c, col("#d6b060"), 0.7), c)
            lab = (np.abs(v - 0.45) < 0.07) & (np.abs(u - 0.5) < 0.3)
            c = np.where(lab[..., None], lerp(c, col("#e9dcb8"), 0.6), c)
            return c * (0.55 + 0.6 * arc(u) ** 0.7)[..., None], None

        ob.uvpaint(sc, rect(x, top, x + bw, y1), fn, "shelf", 0.5)
        x += bw + r.uniform(0, 3)


def shelf_board(sc, x0, x1, y, thick, base):
    seed = sc.next_seed()
    ob.uvpaint(sc, rect(x0, y, x1, y + thick), lambda b, u, v: (wood(b, u, v, col(base), seed, 3) *
                                                                (1.15 - 0.5 * v)[..., None], None), "shelf", 0.9)


def shelf_back(sc, x0, y0, x1, y1, base):
    seed = sc.next_seed()
    ob.uvpaint(sc, rect(x0, y0, x1, y1), lambda b, u, v: (wood(b, u, v, col(base), seed, 22, along="v") * 0.55, None),
               "shelf")


# ---- the window and its view -----------------------------------------------------


def sky(b, day, seed, top="#7fa6c9", low="#e9ecdf"):
    t = np.clip((b.yy - b.y0) / max(1, b.h), 0, 1)
    if day:
        c = lerp(col(top), col(low), t ** 0.8)
        cloud = fbm(b.h, b.w, 260, 5, seed, aniso=2.5)
        cloud = np.clip((cloud - 0.25) * 1.8, 0, 1) * (1 - t * 0.7)
        c = lerp(c, col("#fbf8f0"), cloud[..., None] * 0.85)
        c = c * (1 - 0.12 * np.clip(cloud - 0.6, 0, 1))[..., None]
    else:
        c = lerp(col("#0c1430"), col("#2a3b5e"), t ** 1.3)
        stars = (rng(seed).random((b.h, b.w)) > 0.9993)
        c = np.where(stars[..., None], col("#e8ecff") * 0.9, c)
        mx, my, mr = b.x0 + b.w * 0.68, b.y0 + b.h * 0.16, max(12, b.w * 0.06)
        d = np.hypot(b.xx - mx, b.yy - my) / mr
        moon = np.clip((1 - d) * mr * 0.5 + 0.5, 0, 1) * (1 - 0.12 * fbm(b.h, b.w, mr * 0.4, 2, seed + 9))
        c = lerp(c, col("#f4efd8"), moon)
        c = c + (np.exp(-np.clip(d - 1, 0, None) * 1.8) * (d > 1) * 0.18)[..., None] * col("#8fa6d8")
    return c


def hills_view(b, key, seed, layers):
    """Receding hills: each layer a noise ridge, nearer ones darker and greener."""
    day = key.startswith("day")
    c = sky(b, day, seed)
    xs = (b.xx[0] - b.x0) / max(1, b.w)
    for i, (level, amp, colour) in enumerate(layers):
        ridge = level + amp * (np.sin(xs * (3 + i) + seed % 5 + i) * 0.6 + 0.4 * np.sin(xs * (7 + 2 * i) + i * 2))
        ridge = b.y0 + ridge * b.h
        t = np.clip((b.yy - ridge[None, :]) / (b.h * 0.25), 0, 1)
        shade = col(colour) * (1.0 - 0.25 * t)[..., None]
        fields = fbm(b.h, b.w, 70 + 40 * i, 3, seed + i, aniso=3)
        shade = shade * (1 + 0.1 * fields)[..., None]
        hedges = np.abs(np.sin((b.yy - ridge[None, :]) / (30 + 14 * i) + fields * 1.5)) < 0.035 + 0.01 * i
        shade = np.where((hedges & (t > 0.04))[..., None], shade * 0.8, shade)
        if not day:
            shade = shade * np.array([0.09, 0.12, 0.19], F32) + col("#0b1322") * 0.25
        c = np.where((b.yy > ridge[None, :])[..., None], shade, c)
    return c


def window(sc, x0, y0, x1, y1, cols, rows, frame_wood, view, arch=False, name="window"):
    """A casement window: deep painted reveal, sash bars and glass over the view."""
    seed = sc.next_seed()
    fw = (x1 - x0) * 0.05
    b = sc.box(x0 - fw * 1.4, y0 - fw * 1.4, x1 + fw * 1.4, y1 + fw * 2.2, 0)
    cx, r = (x0 + x1) / 2, (x1 - x0) / 2

    def inside(pad):
        a = np.clip(np.minimum(np.minimum(b.xx - (x0 - pad), (x1 + pad) - b.xx), (y1 + pad) - b.yy) + 0.5, 0, 1)
        if arch:
            top = y0 + r
            d = np.hypot(b.xx - cx, b.yy - top) - (r + pad)
            archa = np.where(b.yy < top, np.clip(0.5 - d, 0, 1), np.clip(b.yy - (y0 - pad) + 0.5, 0, 1))
            return a * archa
        return a * np.clip(b.yy - (y0 - pad) + 0.5, 0, 1)

    outer = inside(fw * 1.3)
    woodc = wood(b, (b.xx - b.x0) / b.w, (b.yy - b.y0) / b.h, col(frame_wood), seed, 8, along="v")
    sc.put(b, outer, woodc * 0.9, name, 0.3)
    opening = inside(0)
    # sash bars
    gx = (b.xx - x0) / (x1 - x0) * cols
    gy = (b.yy - y0) / (y1 - y0) * rows
    bar = fw * 0.42
    fx = np.abs(gx - np.round(gx)) * (x1 - x0) / cols
    fy = np.abs(gy - np.round(gy)) * (y1 - y0) / rows
    if arch:
        fy = np.where(b.yy < y0 + r, 1e9, fy)
        rad = np.hypot(b.xx - cx, b.yy - (y0 + r))
        fy = np.minimum(fy, np.where(b.yy < y0 + r, np.abs(rad - r * 0.55), 1e9))
    pane = np.clip(np.minimum(fx, fy) - bar / 2 + 0.5, 0, 1) * inside(-fw * 0.35)
    sc.put(b, opening, woodc * 1.05, name)
    sc.glass[b.sl] = np.maximum(sc.glass[b.sl], pane)
    lab = sc.lab[b.sl]
    lab[opening > 0.5] = sc.label_id(name)
    for key in sc.view_keys:
        view_b = sc.views.setdefault(key, np.zeros((sc.h, sc.w, 3), F32))
        v = view(b, key, seed)
        # old glass: faint ripples and a sheen
        ripple = 1 + 0.03 * noise(b.h, b.w, 40, 8, seed + 3)
        view_b[b.sl] = v * ripple[..., None]
    # sill
    sill = rect(x0 - fw * 1.6, y1 + fw * 0.2, x1 + fw * 1.6, y1 + fw * 1.1)
    ob.uvpaint(sc, sill, lambda bb, u, v: (wood(bb, u, v, col(frame_wood), seed + 5, 3) * (1.2 - 0.4 * v)[..., None], None), name, 0.6)
    full = np.zeros((sc.h, sc.w), F32)
    full[b.sl] = pane
    return full


def sunlight(sc, panes, anchor_from, anchor_to, shear, squash, soft=16, strength=1.0):
    """The window's panes thrown onto the room: an affine copy of the pane mask,
    softened, and a faint shaft of dusty air between window and patch."""
    (ax, ay), (px, py) = anchor_from, anchor_to
    # output (x, y) takes the panes at (x - shear * (y - py) - (px - ax), squash * (y - py) + ay)
    a, bb, c = 1.0, -shear, -(px - ax) + shear * py
    d, e, f = 0.0, squash, ay - squash * py

    def warp(img, a=a, bb=bb, c=c, d=d, e=e, f=f):
        im = Image.fromarray(img, "F").transform((sc.w, sc.h), Image.AFFINE, (a, bb, c, d, e, f), Image.BILINEAR)
        return np.asarray(im)

    patch = blur(warp(panes), soft) * strength
    beam = np.zeros_like(panes)
    steps = 10
    for i in range(1, steps):
        t = i / steps
        # between the window (t = 0) and the patch (t = 1)
        a2, b2, c2 = 1.0, -shear * t, -(px - ax) * t + shear * t * (ay + (py - ay) * t)
        e2 = 1 + (squash - 1) * t
        f2 = ay - e2 * (ay + (py - ay) * t)
        beam += warp(panes, a2, b2, c2, 0.0, e2, f2) * (1 - abs(t - 0.5))
    beam = blur(beam / steps, 40)
    dust = np.clip(fbm(sc.h, sc.w, 120, 3, sc.seed + 77) * 0.5 + 0.6, 0, 1.4)
    motes = (rng(sc.seed + 78).random((sc.h, sc.w)) > 0.9996).astype(F32)
    motes = blur(motes, 1.5) * 6
    sc.beam = beam * (0.2 * dust + motes * 0.6) * strength
    sc.sun = (patch, lambda p: p)
    sc.moon = blur(warp(panes), soft * 1.5)


# ---- hearth ---------------------------------------------------------------------


def hearth(sc, fire_q, st, surround, mantel_y, floor_y, stone):
    """A stone fireplace; the firebox opening and its logs are the hearth the fire
    region belongs to."""
    seed = sc.next_seed()
    q = np.asarray(fire_q, F32)
    fx0, fx1 = q[:, 0].min(), q[:, 0].max()
    fy0, fy1 = q[:, 1].min(), q[:, 1].max()
    sx0, sx1 = surround
    # surround of dressed stones
    def stones(b, u, v):
        rows = 9
        ry = v * rows
        row = np.floor(ry)
        off = (row % 2) * 0.5
        rx = u * 4 + off
        fu, fv = rx % 1, ry % 1
        block = rng(seed).uniform(0.85, 1.12, 64)[((np.floor(rx) + row * 7) % 64).astype(int)]
        c = mottle(b, col(stone), seed, 12, 0.12, 0.08) * block[..., None]
        joint = (np.minimum(fu, 1 - fu) < 0.025) | (np.minimum(fv, 1 - fv) < 0.05)
        c = np.where(joint[..., None], c * 0.55, c * (1.08 - 0.16 * fv)[..., None])
        return c, None

    ob.uvpaint(sc, rect(sx0, mantel_y, sx1, floor_y), stones, "fireplace", 0.2)
    # firebox: an opening a little larger than the fire's box, with a sooty brick back
    ox0, ox1 = fx0 - (fx1 - fx0) * 0.05, fx1 + (fx1 - fx0) * 0.05
    oy0, oy1 = fy0 - (fy1 - fy0) * 0.08, min(floor_y - 8, fy1 + (fy1 - fy0) * 0.1)
    opening = [(ox0, oy0), (ox1, oy0), (ox1, oy1), (ox0, oy1)]

    def firebox(b, u, v):
        bricks_u, bricks_v = u * 7 + (np.floor(v * 9) % 2) * 0.5, v * 9
        joint = (np.minimum(bricks_u % 1, 1 - bricks_u % 1) < 0.05) | (np.minimum(bricks_v % 1, 1 - bricks_v % 1) < 0.07)
        c = mottle(b, col("#4a2a1e"), seed + 1, 10, 0.2, 0.1) * np.where(joint, 0.5, 1.0)[..., None]
        soot = np.clip(1 - v * 1.2, 0, 1) * 0.75 + np.exp(-((u - 0.5) * 3) ** 2) * 0.2
        c = c * (1 - soot)[..., None]
        arch = np.clip((v - 0.12 * (1 - np.cos((u - 0.5) * np.pi * 2)) * 0.5) * 40, 0, 1)
        c = c * (0.25 + 0.75 * (np.minimum(u, 1 - u) * 4).clip(0, 1))[..., None]
        return c * 0.75, arch

    ob.uvpaint(sc, opening, firebox, "hearth", 0.0)
    # logs on their irons
    logs = []
    for i, (lu0, lu1, lv) in enumerate(((0.1, 0.7, 0.84), (0.35, 0.92, 0.8), (0.22, 0.78, 0.72))):
        lq = ob.sub(opening, lu0, lv - 0.08, lu1, lv + 0.07)
        logs.append(lq)

        def log_fn(b, u, v, i=i):
            c = wood(b, u, v, col("#5a3b25"), seed + 10 + i, 6, along="u", dark=0.4)
            bark = noise(b.h, b.w, 8, 3, seed + 20 + i)
            c = c * (0.7 + 0.12 * bark + 0.5 * arc(v) ** 0.5 - 0.3)[..., None]
            endgrain = u > 0.92
            c = np.where(endgrain[..., None], lerp(c, col("#b08a5e"), 0.5), c)
            return c, ob.rounded_uv(u, v, 0.06, 0.45, 300, 50)

        ob.uvpaint(sc, lq, log_fn, "hearth", 0.0)
    # embers glow at night; the flames come from the fire video
    b = sc.box(ox0, oy0, ox1, oy1, 0)
    u, v = (b.xx - ox0) / (ox1 - ox0), (b.yy - oy0) / (oy1 - oy0)
    glow = np.exp(-((u - 0.5) / 0.3) ** 2 - ((v - 0.82) / 0.12) ** 2)
    ember = np.clip(noise(b.h, b.w, 4, 3, seed + 30) - 0.3, 0, 2) * glow
    sc.emit_at("night", b, np.clip(glow * 0.45 + ember * 0.6, 0, 1.5), col("#ff7a2a"))
    sc.emit_at("night", b, np.clip(ember - 0.8, 0, 1) * 0.8, col("#ffd27a"))
    # mantel shelf
    mq = rect(sx0 - 40, mantel_y - 70, sx1 + 40, mantel_y + 10)
    ob.uvpaint(sc, mq, lambda bb, u, v: (wood(bb, u, v, col(st["mantel"]), seed + 40, 4) * (1.25 - 0.6 * v)[..., None], None),
               "fireplace", 0.9)
    # hearth slab
    ob.uvpaint(sc, [(sx0 - 60, floor_y - 4), (sx1 + 60, floor_y - 4), (sx1 + 120, floor_y + 70), (sx0 - 120, floor_y + 70)],
               lambda bb, u, v: (mottle(bb, col(stone), seed + 41, 16, 0.1, 0.06) * (0.8 + 0.3 * v)[..., None], None),
               "fireplace", 0.1)
    return (fx0 + fx1) / 2, (fy0 + fy1) / 2 + (fy1 - fy0) * 0.2


# ---- desks ----------------------------------------------------------------------


def desk(sc, top_q, front_y1, st, pedestals, kneehole, name="desk"):
    """A writing desk: a top seen from above with a moulded edge, an apron and
    drawer pedestals standing on the floor."""
    seed = sc.next_seed()
    ob.uvpaint(sc, top_q, lambda b, u, v: (wood(b, u, v, col(st["desk"]), seed, 10, along="u", scale=1.6) *
                                           (0.9 + 0.18 * v)[..., None] * edge_dark(u, v, 0.2, 1.5)[..., None], None),
               name, 0.4)
    (x0, _), (x1, _), (x2, y2), (x3, y3) = top_q
    edge = [(x3, y3), (x2, y2), (x2, y2 + 40), (x3, y3 + 40)]
    ob.uvpaint(sc, edge, lambda b, u, v: (wood(b, u, v, col(st["desk"]), seed + 1, 2) * (1.2 - 0.7 * v)[..., None], None), name, 0.9)
    for (px0, px1) in pedestals:
        q = rect(px0, y2 + 40, px1, front_y1)
        ob.uvpaint(sc, q, lambda b, u, v: (wood(b, u, v, col(st["desk"]), seed + 2, 6) * 0.82 *
                                           np.where((v * 3 % 1) < 0.04, 0.5, 1.0)[..., None] *
                                           edge_dark(u, v, 0.3, 2)[..., None], None), name, 0.9)
    kx0, kx1 = kneehole
    ob.uvpaint(sc, rect(kx0, y2 + 40, kx1, front_y1), lambda b, u, v: (flat(b, col("#1e1610")) * (0.6 + 0.4 * v)[..., None], None), name)


# ---- Fennick Cottage ------------------------------------------------------------

FENNICK = {
    "chair": "#7f9a78", "leg": "#5a3a22", "paper": "#f1e8d2", "tome": "#5b2a26", "journal": "#3f5a4a",
    "books": ["#6b2b2b", "#2f4b5a", "#7a6a3a", "#3f5a3a", "#5a3f5a", "#8a5a2a"],
    "folios": ["#6a4a2a", "#3a4a5a", "#7a3a2a", "#4a5a3a", "#5a4a3a"],
    "frame_wood": "#6a4628", "cabinet": "#7b5533", "clock_case": "#6e4a2c", "picture_frame": "#c8a055",
    "desk": "#8a5f3a", "mantel": "#6a4428", "shelf": "#6b4a2e",
}


def fennick(hot, reg, seed=11, st=FENNICK, view=None, view_keys=("day", "night"), frame=True):
    sc = Scene(W, H, seed)
    sc.view_keys = view_keys
    fire_q = region_of(reg, "fireAnimation")
    candle_q = region_of(reg, "candleFlame")
    plaster(sc, 0, 0, W, H, "#e6d8bb", "wall")
    # wainscot: painted panelling below the dado rail
    seed_w = sc.next_seed()
    ob.uvpaint(sc, rect(540, 1420, W, 1730), lambda b, u, v: (mottle(b, col("#a7b59a"), seed_w, 60, 0.05, 0.03) *
                                                             np.where((((u * 14) % 1) < 0.03) | (v < 0.06), 0.8, 1.0)[..., None], None), "wall")
    ob.uvpaint(sc, rect(540, 1405, W, 1432), lambda b, u, v: (flat(b, col("#c2c9b0")) * (1.1 - 0.4 * v)[..., None], None), "wall")
    planks(sc, 1730, H, "#9a6a40", 1900, 900)
    # ceiling beam
    ob.uvpaint(sc, rect(540, 0, W, 90), lambda b, u, v: (wood(b, u, v, col("#5e3f26"), seed + 3, 5) * (1.1 - 0.5 * v)[..., None], None), "wall", 0.6)
    # bookcase on the left: sides, boards, back, cupboard
    shelf_back(sc, 0, 0, 545, 1380, st["shelf"])
    for y in (528, 986, 1330):
        shelf_board(sc, 0, 545, y, 36, st["shelf"])
    ob.uvpaint(sc, rect(518, 0, 560, 2160), lambda b, u, v: (wood(b, u, v, col(st["shelf"]), seed + 4, 3, along="v") * 0.9, None), "shelf", 0.8)
    s5 = sc.next_seed()
    ob.uvpaint(sc, rect(0, 1366, 518, 2160), lambda b, u, v: (wood(b, u, v, col(st["shelf"]), s5, 7, along="v") *
                                                             np.where((np.abs(u - 0.5) < 0.01) | (np.minimum(np.minimum(u, 1 - u), np.minimum(v, 1 - v)) < 0.04), 0.6, 1.0)[..., None] *
                                                             edge_dark(u, v, 0.2, 2)[..., None], None), "shelf", 0.6)
    panes = window(sc, 600, 170, 1095, 1240, 2, 4, "#f0ece0", view or (lambda b, key, s: hills_view(
        b, key, s, [(0.55, 0.05, "#8fae9a"), (0.66, 0.06, "#6f9a5a"), (0.8, 0.05, "#557f43")])))
    sunlight(sc, panes, (600, 1240), (1180, 1830), 0.55, 2.4, 12, 0.95)
    # wall pieces
    ob.clock_square(sc, hot["study.timelineClock"], st, "study.timelineClock")
    ob.wall_map(sc, hot["study.globe"], st, "study.globe")
    ob.painting(sc, hot["study.placesPainting"], st, "study.placesPainting")
    # shelf pieces
    ob.folio(sc, hot["study.organisationsFolio"], st, "study.organisationsFolio")
    ob.book_stack(sc, hot["study.researchStack"], st, "study.researchStack", 7)
    ob.tome(sc, hot["study.loreBook"], st, "study.loreBook")
    fx, fy = hearth(sc, fire_q, st, (3250, 3840), 1200, 1735, "#b9ab93")
    # a jar and a small box on the mantel
    upright_books(sc, 3300, 1010, 3560, 1130, st["books"])
    desk(sc, [(420, 1545), (3160, 1545), (3220, 1868), (360, 1868)], 2160, st,
         [(380, 1010), (2340, 3180)], (1010, 2340))
    ob.drawer_front(sc, hot["study.archiveCabinet"], st, "study.archiveCabinet", 2)
    # desk top things
    ob.cork_board(sc, hot["study.storyThreads"], st, "study.storyThreads")
    ob.journal(sc, hot["study.notesJournal"], st, "study.notesJournal")
    if frame:
        ob.character_frame(sc, hot["study.characterFrame"], st, "study.characterFrame")
    ob.drawer_chest(sc, hot["study.itemsDrawer"], st, "study.itemsDrawer", 1, 5)
    cx, cy = ob.candle(sc, candle_q, st, "candle", 1610)
    ob.paper_stack(sc, hot["study.manuscript"], st, "study.manuscript")
    ob.chair(sc, hot["study.chair"], st, "study.chair")
    sc.lights = [(fx, fy, 1000, (1.25, 0.62, 0.26), ("night",)),
                 (cx, cy, 620, (0.85, 0.6, 0.32), ("night",)),
                 (cx, cy, 260, (0.18, 0.12, 0.05), ("day",))]
    return sc


# ---- Mossgate Study -------------------------------------------------------------

MOSSGATE = {
    "chair": "#6e2a22", "leg": "#3e2616", "paper": "#efe4cb", "tome": "#2f4a3a", "journal": "#5a3a22",
    "books": ["#5b2424", "#24414f", "#6a5a2a", "#2f4a2a", "#4a2f4a", "#7a4a1a", "#3a3a3a"],
    "folios": ["#5a3a1e", "#2a3a4a", "#6a2a1a", "#3a4a2a", "#4a3a2a"],
    "frame_wood": "#4a301c", "cabinet": "#5e3e24", "clock_case": "#4f3320", "picture_frame": "#b98f45",
    "desk": "#6a4426", "mantel": "#3e2818", "shelf": "#4a3220",
}


def mossgate(hot, reg, seed=23):
    sc = Scene(W, H, seed)
    sc.view_keys = ("day", "night")
    st = MOSSGATE
    fire_q = region_of(reg, "fireAnimation")
    candle_q = region_of(reg, "candleFlame")
    plaster(sc, 0, 0, W, H, "#d8bf92", "wall")
    planks(sc, 1770, H, "#7a5130", 1880, 980, 16)
    # timber frame: ceiling beam, posts and a rail
    beam_seed = sc.next_seed()
    for q in (rect(0, 0, W, 120), rect(1180, 0, 1250, 1770), rect(2860, 0, 2935, 1770), rect(0, 1170, 1180, 1215)):
        ob.uvpaint(sc, q, lambda b, u, v: (wood(b, u, v, col("#4a3322"), beam_seed, 4,
                                                along="u" if b.w > b.h else "v", dark=0.45) * 0.85, None), "wall", 0.7)
    # a rug under the chair
    rug_seed = sc.next_seed()
    ob.uvpaint(sc, [(1250, 1860), (2850, 1860), (3100, 2160), (1000, 2160)],
               lambda b, u, v: (mottle(b, col("#8a3a2a"), rug_seed, 20, 0.12, 0.1) *
                                np.where((np.minimum(np.minimum(u, 1 - u), np.minimum(v, 1 - v)) < 0.06), 0.6,
                                         np.where(np.abs(np.sin(u * 30) * np.sin(v * 12)) > 0.8, 1.25, 1.0))[..., None], None), "floor")
    # the arched window over the countryside
    panes = window(sc, 1330, 170, 2440, 1270, 4, 5, "#3f2b1c", lambda b, key, s: hills_view(
        b, key, s, [(0.5, 0.05, "#9db8a6"), (0.58, 0.07, "#86aa6a"), (0.7, 0.06, "#6f9a4f"), (0.84, 0.05, "#5a8a3f")]), arch=True)
    sunlight(sc, panes, (1330, 1270), (1450, 2080), 0.3, 2.2, 12, 0.95)
    # chimney breast with the globe shelf, and the fireplace
    plaster(sc, 120, 120, 790, 1770, "#cdb488", "fireplace")
    shelf_board(sc, 90, 820, 784, 44, st["shelf"])
    ob.globe(sc, hot["study.globe"], st, "study.globe", 786)
    fx, fy = hearth(sc, fire_q, st, (150, 760), 1300, 1765, "#a69a86")
    # right-hand bookcase
    shelf_back(sc, 2935, 120, W, 1350, st["shelf"])
    for y in (350, 695, 1030, 1330):
        shelf_board(sc, 2935, W, y, 36, st["shelf"])
    upright_books(sc, 2960, 150, 3330, 350, st["books"])
    upright_books(sc, 3660, 150, 3830, 350, st["books"])
    upright_books(sc, 3362, 470, 3488, 695, st["books"])
    upright_books(sc, 2950, 750, 3830, 1030, st["books"])
    upright_books(sc, 2950, 1085, 3500, 1330, st["books"])
    ob.folio(sc, hot["study.organisationsFolio"], st, "study.organisationsFolio")
    ob.tome(sc, hot["study.loreBook"], st, "study.loreBook")
    ob.book_stack(sc, hot["study.researchStack"], st, "study.researchStack", 6)
    # wall pieces between chimney and window
    ob.clock_regulator(sc, hot["study.timelineClock"], st, "study.timelineClock")
    ob.drawer_chest(sc, hot["study.itemsDrawer"], st, "study.itemsDrawer", 2, 5)
    # desk beneath the window
    desk(sc, [(1010, 1300), (2470, 1300), (2500, 1545), (980, 1545)], 1900, st, [(1000, 1400), (2100, 2490)], (1400, 2100))
    ob.paper_stack(sc, hot["study.manuscript"], st, "study.manuscript")
    ob.character_frame(sc, hot["study.characterFrame"], st, "study.characterFrame")
    # sideboard on the right with the leaning painting
    sb_seed = sc.next_seed()
    ob.uvpaint(sc, rect(2440, 1632, 3330, 2090), lambda b, u, v: (wood(b, u, v, col(st["cabinet"]), sb_seed, 5) *
                                                                 np.where((np.abs(u - 0.5) < 0.006) | (v < 0.07), 0.65, 1.0)[..., None] *
                                                                 edge_dark(u, v, 0.3, 2)[..., None], None), "sideboard", 0.9)
    ob.painting(sc, hot["study.placesPainting"], st, "study.placesPainting", evening=True)
    # candle table
    tb = sc.box(3300, 1760, 3700, 2110)
    top = ellipse_alpha(tb, 3500, 1790, 190, 38)
    stem = np.clip(np.minimum(tb.xx - 3470, 3530 - tb.xx) + 0.5, 0, 1) * (tb.yy > 1790)
    foot = ellipse_alpha(tb, 3500, 2080, 120, 22)
    tw = wood(tb, (tb.xx - 3300) / 400, (tb.yy - 1760) / 350, col(st["cabinet"]), sb_seed + 1, 4)
    sc.put(tb, np.maximum(np.maximum(stem, foot), top), tw * (1.05 - 0.5 * ((tb.yy - 1760) / 350))[..., None], "table", 0.9)
    cx, cy = ob.candle(sc, candle_q, st, "candle", 1792)
    # trunk with the thread board in its lid; journals on a side table; the chest
    tr_seed = sc.next_seed()
    ob.uvpaint(sc, rect(2090, 1985, 2790, 2150), lambda b, u, v: (wood(b, u, v, col("#6a4a2a"), tr_seed, 3) *
                                                                 np.where((np.abs(u - 0.15) < 0.02) | (np.abs(u - 0.85) < 0.02), 0.5, 1.0)[..., None], None),
               "trunk", 1.0)
    ob.cork_board(sc, hot["study.storyThreads"], st, "study.storyThreads")
    ob.uvpaint(sc, rect(860, 1870, 1540, 1905), lambda b, u, v: (wood(b, u, v, col(st["cabinet"]), tr_seed + 1, 3) * 1.1, None), "table", 0.9)
    ob.book_stack(sc, hot["study.notesJournal"], {"books": ["#5a3a22", "#2f4a3a", "#7a5a3a", "#3a2a4a"]}, "study.notesJournal", 5)
    ob.drawer_front(sc, hot["study.archiveCabinet"], st, "study.archiveCabinet", 1)
    ob.chair(sc, hot["study.chair"], st, "study.chair")
    sc.lights = [(fx, fy, 1100, (1.25, 0.62, 0.26), ("night",)),
                 (cx, cy, 620, (0.85, 0.6, 0.32), ("night",)),
                 (cx, cy, 260, (0.18, 0.12, 0.05), ("day",))]
    return sc


# ---- Brinholt: the cottage study by the sea, a lighthouse on the headland -------------

BRINHOLT = dict(FENNICK, chair="#3f5a78", desk="#7a5434", journal="#6a3a2a", wall="#e2d6c0")


def sea_view(b, key, seed):
    """The sea from the window: sky, a horizon, waves in strokes, a headland with its
    lighthouse, and on the yacht plates a yacht under sail."""
    day = key.startswith("day")
    c = sky(b, day, seed)
    u = (b.xx - b.x0) / b.w
    v = (b.yy - b.y0) / b.h
    horizon = 0.52
    sea_t = np.clip((v - horizon) / (1 - horizon), 0, 1)
    sea = lerp(col("#5f8ea6"), col("#2f5a6e"), sea_t) if day else lerp(col("#1a2a44"), col("#0b1526"), sea_t)
    waves = noise(b.h, b.w, 60, 3, seed + 1)
    sea = sea * (1 + 0.12 * waves * (0.3 + sea_t))[..., None]
    if day:
        glint = np.clip(waves - 1.2, 0, 1) * np.exp(-((u - 0.35) / 0.25) ** 2)
        sea = sea + glint[..., None] * 0.5
    else:
        path = np.exp(-((u - 0.68) / 0.07) ** 2) * np.clip(waves - 0.2, 0, 1)
        sea = sea + path[..., None] * col("#c8cfe0") * 0.5
    c = np.where((v > horizon)[..., None], sea, c)
    # the headland and the lighthouse on it
    land_top = horizon - 0.07 * np.clip((u - 0.62) / 0.38, 0, 1) ** 0.6
    land = (v > land_top) & (u > 0.6) & (v < horizon + 0.05 + 0.1 * (u - 0.6))
    landc = col("#5d7a4a") if day else col("#101a18")
    c = np.where(land[..., None], landc * (0.9 + 0.1 * noise(b.h, b.w, 8, 4, seed + 2))[..., None], c)
    lx, base, top = 0.82, horizon - 0.06, horizon - 0.3
    half = 0.026 - 0.008 * np.clip((base - v) / (base - top), 0, 1)
    tower = (np.abs(u - lx) < half) & (v > top) & (v < base)
    band = ((((v - top) / (base - top)) * 4) % 1) < 0.5
    towerc = np.where(band[..., None], col("#f2eee4"), col("#b83a30"))
    towerc = towerc * (0.65 + 0.5 * np.clip(0.5 - (u - lx) / 0.05, 0, 1))[..., None]
    if not day:
        towerc = towerc * 0.2
    c = np.where(tower[..., None], towerc, c)
    lamp = (np.abs(u - lx) < 0.02) & (v > top - 0.035) & (v <= top)
    c = np.where(lamp[..., None], col("#ffe9a8") if not day else col("#d9d2b0"), c)
    cap = (np.abs(u - lx) < 0.026 - (top - 0.035 - v) * 0.5) & (v > top - 0.06) & (v <= top - 0.035)
    c = np.where(cap[..., None], col("#2a2a2a"), c)
    if not day:
        glow = np.exp(-(((u - lx) * b.w) ** 2 + ((v - top + 0.018) * b.h) ** 2) / (b.w * 0.05) ** 2)
        c = c + glow[..., None] * col("#ffdc8a") * 0.8
    if key.endswith("yacht"):
        yx, yv = 0.3, horizon + 0.09
        hull = (np.abs(u - yx) < 0.06 - (v - yv) * 1.2) & (v > yv) & (v < yv + 0.018)
        sail = (u > yx - 0.004) & (u < yx + 0.05 * (1 - (yv - v) / 0.16)) & (v < yv) & (v > yv - 0.16)
        jib = (u < yx - 0.006) & (u > yx - 0.035 * (1 - (yv - v) / 0.12)) & (v < yv) & (v > yv - 0.12)
        sailc = col("#f6f1e4") if day else col("#5a6070")
        c = np.where((sail | jib)[..., None], sailc * (0.85 + 0.2 * (1 - u))[..., None], c)
        c = np.where(hull[..., None], col("#3a2a22") if day else col("#10131c"), c)
    return c


def brinholt(hot, reg, frame):
    return fennick(hot, reg, 37, BRINHOLT, sea_view, ("day", "night", "day-yacht", "night-yacht"), frame)


ROOMS = {"default-fennick": fennick, "mossgate-study": mossgate}
