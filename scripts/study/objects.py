"""The Study's objects, each painted into the four-point outline its hotspot or
region gives (top-left, top-right, bottom-right, bottom-left, in pixels), so the
clickable shape and the painted object are one and the same."""

import numpy as np

from paintkit import (F32, arc, bevel, blur, col, edge_dark, ellipse_alpha, fbm, flat, lerp, mottle,
                      noise, poly_alpha, quad_uv, rng, wood)


def sub(q, u0, v0, u1, v1):
    """The part of quad q between the parameters (u0, v0) and (u1, v1)."""
    q = np.asarray(q, F32)

    def at(u, v):
        top = q[0] * (1 - u) + q[1] * u
        bot = q[3] * (1 - u) + q[2] * u
        return top * (1 - v) + bot * v

    return [at(u0, v0), at(u1, v0), at(u1, v1), at(u0, v1)]


def smooth(e, px):
    return np.clip(e * px + 0.5, 0, 1)


def uvpaint(sc, q, fn, name=None, cast=0.0):
    """Paints fn(box, u, v) -> (rgb, alpha) inside quad q."""
    b = sc.box_of(q)
    a = poly_alpha(b, q)
    u, v = quad_uv(b, q)
    rgb, am = fn(b, u, v)
    if am is not None:
        a = a * am
    sc.put(b, a, rgb, name, cast)
    return b, a, u, v


def size_of(q):
    q = np.asarray(q, F32)
    return float(np.linalg.norm(q[1] - q[0])), float(np.linalg.norm(q[3] - q[0]))


def rounded_uv(u, v, ru, rv, wpx, hpx, top=True, bottom=True):
    """Coverage of a box with rounded corners, given in (u, v)."""
    a = np.ones_like(u)
    for cu in (ru, 1 - ru):
        for cv, on in ((rv, top), (1 - rv, bottom)):
            if not on:
                continue
            inside_u = (u < ru) if cu == ru else (u > 1 - ru)
            inside_v = (v < rv) if cv == rv else (v > 1 - rv)
            d = np.sqrt(((u - cu) / ru) ** 2 + ((v - cv) / rv) ** 2)
            corner = smooth(1 - d, min(ru * wpx, rv * hpx))
            a = np.where(inside_u & inside_v, a * corner, a)
    return a


def gilt(b, u, v, base, seed):
    """Gilded moulding: bands across the frame width, worn to the red bole."""
    n = fbm(b.h, b.w, 30, 3, seed)
    c = flat(b, base) * (0.9 + 0.12 * n)[..., None]
    return c


def frame(sc, q, outer, inner, border, name, seed, cast=0.6, inner_fn=None, rebate=None):
    """A framed picture: moulded border, a shadowed rebate and the picture inside."""
    w, h = size_of(q)
    bu, bv = border / w, border / h

    def fn(b, u, v):
        e = np.minimum(np.minimum(u / bu, (1 - u) / bu), np.minimum(v / bv, (1 - v) / bv))
        ring = np.clip(e, 0, 1)
        prof = 0.75 + 0.35 * np.sin(np.clip(ring, 0, 1) * np.pi * 2.0 + 0.4)
        c = outer(b, u, v) * prof[..., None]
        # light from the upper left catches the top and left mouldings
        side = np.where((u / bu < v / bv) & (u / bu < (1 - v) / bv), 1.12,
                        np.where(((1 - u) / bu < v / bv) & ((1 - u) / bu < (1 - v) / bv), 0.82,
                                 np.where(v / bv < 1, 1.08, np.where((1 - v) / bv < 1, 0.8, 1.0))))
        c = c * side[..., None]
        pic = inner(b, (u - bu) / (1 - 2 * bu), (v - bv) / (1 - 2 * bv))
        inside = smooth(e - 1, border * 0.8)[..., None]
        shadow = 1 - 0.5 * np.exp(-(np.clip(e - 1, 0, 9)) * 7)[..., None]
        return c * (1 - inside) + pic * shadow * inside, None

    return uvpaint(sc, q, fn, name, cast)


# ---- room objects --------------------------------------------------------------


def chair(sc, q, st, name):
    w, h = size_of(q)
    seed = sc.next_seed()
    cloth = col(st["chair"])

    def fn(b, u, v):
        alpha = rounded_uv(u, v, 0.2, 0.1, w, h, bottom=False)
        back = (v < 0.8)
        # tufting: buttons on a diamond grid, creases between them
        gu, gv = u * 5, v * 6
        du = gu - np.round(gu)
        dv = gv - np.round(gv)
        odd = (np.round(gu) + np.round(gv)) % 2 == 0
        dimple = np.exp(-(du * du + dv * dv) * 30) * odd
        fab = mottle(b, cloth, seed, 26, 0.06, 0.05)
        weave = noise(b.h, b.w, 1.5, 4, seed + 1) * 0.04
        fab = fab * (1 + weave)[..., None]
        tuft = 1 - 0.35 * dimple + 0.1 * np.cos(du * np.pi) * np.cos(dv * np.pi)
        c = fab * np.where(back, tuft, 1)[..., None]
        # the wings turn away from the light
        wing = np.where(u < 0.12, 0.82 + 0.9 * u, np.where(u > 0.88, 0.7 + 0.2 * (1 - u) / 0.12, 1.0))
        c = c * wing[..., None]
        # seat rail and skirt below the back
        skirt = (v >= 0.8) & (v < 0.9)
        c = np.where(skirt[..., None], fab * 0.62, c)
        piping = np.exp(-((v - 0.8) * h / 6) ** 2)
        c = c * (1 - 0.35 * piping)[..., None]
        # legs: turned wood below the skirt
        legs = v >= 0.9
        leg_a = np.zeros_like(u)
        for lu, lw in ((0.07, 0.05), (0.93, 0.05), (0.3, 0.032), (0.7, 0.032)):
            t = (v - 0.9) / 0.1
            half = lw * (1 - 0.45 * t) * (1 + 0.25 * np.sin(t * 9))
            leg_a = np.maximum(leg_a, smooth(half - np.abs(u - lu), w))
        legwood = wood(b, u, v, col(st["leg"]), seed + 4, 3, along="v")
        c = np.where(legs[..., None], legwood * (0.7 + 0.5 * (1 - np.abs(u - 0.5)))[..., None], c)
        alpha = np.where(legs, leg_a, alpha)
        c = c * bevel(alpha, max(8, w * 0.05), 1.2)[..., None]
        # the back is rounded: lit on the left, turning into shade on the right
        c = c * (0.72 + 0.36 * arc(u * 0.9 + 0.02) ** 0.5)[..., None]
        c = c * (0.78 + 0.3 * (1 - v))[..., None]
        return c, alpha

    uvpaint(sc, q, fn, name, cast=1.0)


def paper_stack(sc, q, st, name, sheets=7, ink=(0.18, 0.16, 0.2), title=True):
    seed = sc.next_seed()
    w, h = size_of(q)
    r = rng(seed)
    paper = col(st.get("paper", "#efe6d0"))
    # the stack's thickness shows along the near edge
    edge = sub(q, 0.0, 0.9, 1.0, 1.0)

    def edge_fn(b, u, v):
        lines = 0.5 + 0.5 * np.sin(v * sheets * np.pi * 2)
        return flat(b, paper * 0.78) * (0.85 + 0.15 * lines)[..., None], None

    uvpaint(sc, edge, edge_fn, name, 0.5)
    for i in range(2, -1, -1):
        off = i * 0.012
        top = sub(q, off * r.uniform(0.5, 1.5), off, 1 - off * 0.5, 0.9 - off)

        def fn(b, u, v, i=i):
            c = mottle(b, paper * (0.96 - 0.04 * i), seed + i, 60, 0.04, 0.03)
            if i == 0:
                # handwriting: rows of short strokes
                row = (v * 26) % 1
                rowi = np.floor(v * 26)
                words = noise(b.h, b.w, max(3, w / 60), 2, seed + 7) > -0.2
                pen = (np.abs(row - 0.5) < 0.12) & words & (v > 0.22) & (v < 0.92) & (u > 0.1) & (u < 0.9)
                pen &= (u < 0.9 - (rowi % 5 == 4) * 0.35)
                if title:
                    pen |= (np.abs(v - 0.12) < 0.018) & (np.abs(u - 0.5) < 0.22)
                c = np.where(pen[..., None], lerp(c, np.asarray(ink, F32), 0.7), c)
            c = c * edge_dark(u, v, 0.12, 2)[..., None]
            return c, None

        uvpaint(sc, top, fn, name, 0.5)


def book_block(b, u, v, cover, seed, gild=True, spine_u=None):
    c = mottle(b, cover, seed, 22, 0.1, 0.06)
    if gild:
        band = (np.abs(np.minimum(np.minimum(u, 1 - u), np.minimum(v, 1 - v)) - 0.07) < 0.012)
        c = np.where(band[..., None], lerp(c, col("#d8b45a"), 0.75), c)
    return c * edge_dark(u, v, 0.3, 1.5)[..., None]


def tome(sc, q, st, name):
    """A thick bound volume lying flat: cover on top, page block towards us."""
    seed = sc.next_seed()
    cover = col(st["tome"])
    top = sub(q, 0.0, 0.0, 1.0, 0.7)
    pages = sub(q, 0.03, 0.7, 0.97, 0.9)
    board = sub(q, 0.0, 0.9, 1.0, 1.0)

    def fn_top(b, u, v):
        c = book_block(b, u, v, cover, seed)
        w, h = b.w, b.h
        medal = np.exp(-(((u - 0.5) / 0.12) ** 2 + ((v - 0.5) / 0.18) ** 2) ** 2)
        c = lerp(c, col("#caa24e") * 0.9, (medal > 0.5) * 0.7)
        return c * bevel(np.ones((b.h, b.w), F32), 6, 0.5)[..., None], None

    def fn_pages(b, u, v):
        lines = noise(b.h, b.w, 60, 1.2, seed + 1)
        return flat(b, col("#e9dcbc")) * (0.86 + 0.06 * lines + 0.1 * (1 - v))[..., None], None

    def fn_board(b, u, v):
        return book_block(b, u, v, cover * 0.7, seed + 2, False), None

    for part, fn in ((top, fn_top), (pages, fn_pages), (board, fn_board)):
        uvpaint(sc, part, fn, name, 0.8)


def book_stack(sc, q, st, name, count=6):
    """Books and papers piled flat, each a little askew."""
    seed = sc.next_seed()
    r = rng(seed)
    covers = [col(c) for c in st["books"]]
    edges = np.cumsum(r.uniform(0.6, 1.4, count))
    edges = np.concatenate([[0], edges / edges[-1]])
    for i in range(count):
        v0, v1 = edges[i], edges[i + 1]
        inset = r.uniform(0.0, 0.1)
        s = r.uniform(-0.03, 0.03)
        part = sub(q, inset + s, v0, 1 - r.uniform(0.0, 0.1) + s, v1 + 0.004)
        cover = covers[i % len(covers)]
        paper_book = r.uniform() < 0.25

        def fn(b, u, v, cover=cover, i=i, paper_book=paper_book):
            if paper_book:
                lines = 0.5 + 0.5 * np.sin(v * 9 * np.pi)
                c = flat(b, col("#e6dcc4")) * (0.85 + 0.15 * lines)[..., None]
                return c * edge_dark(u, v, 0.2, 1)[..., None], None
            c = mottle(b, cover, seed + i, 30, 0.1, 0.06)
            pages = (u > 0.06) & (u < 0.94) & (v > 0.25) & (v < 0.75) & (i % 2 == 0)
            c = np.where(pages[..., None], flat(b, col("#e8dcc0")) * 0.92, c)
            # bands on the spine
            for bu in (0.18, 0.82):
                c = np.where((np.abs(u - bu) < 0.012)[..., None], lerp(c, col("#d3ab55"), 0.7), c)
            shade = 0.75 + 0.35 * arc(v)
            return c * shade[..., None] * edge_dark(u, v, 0.15, 1)[..., None], None

        uvpaint(sc, part, fn, name, 0.8)
    # a bookmark ribbon hangs over the front
    rib = sub(q, 0.62, 0.2, 0.66, 0.95)
    uvpaint(sc, rib, lambda b, u, v: (flat(b, col("#8e1f24")) * (0.8 + 0.3 * np.sin(u * np.pi))[..., None], None),
            name, 0.3)


def journal(sc, q, st, name):
    seed = sc.next_seed()
    cover = col(st["journal"])

    def fn(b, u, v):
        c = book_block(b, u, v, cover, seed, gild=False)
        strap = np.abs(u - 0.8) < 0.025
        c = np.where(strap[..., None], c * 0.55, c)
        pages = (v > 0.9) & (u > 0.02)
        c = np.where(pages[..., None], flat(b, col("#e5d8b6")) * 0.9, c)
        return c * bevel(np.ones((b.h, b.w), F32), 5, 0.6)[..., None], None

    uvpaint(sc, q, fn, name, 0.7)
    # a pencil across the journal
    pen = sub(q, 0.15, 0.55, 0.7, 0.62)
    uvpaint(sc, pen, lambda b, u, v: (flat(b, col("#c7962e")) * (0.7 + 0.4 * np.sin(v * np.pi))[..., None],
                                      np.where(u > 0.93, 0.0, 1.0)), name, 0.4)


def cork_board(sc, q, st, name):
    """Story threads: cards pinned to cork, red thread between the pins."""
    seed = sc.next_seed()
    r = rng(seed)
    w, h = size_of(q)

    def fn(b, u, v):
        border = np.minimum(np.minimum(u, 1 - u), np.minimum(v, 1 - v)) < 0.06
        cork = mottle(b, col("#b98a55"), seed, 4, 0.18, 0.2)
        speck = noise(b.h, b.w, 1.5, 1.5, seed + 2) > 1.3
        cork = np.where(speck[..., None], cork * 0.6, cork)
        woodc = wood(b, u, v, col(st["frame_wood"]), seed + 3, 4)
        return np.where(border[..., None], woodc, cork), None

    uvpaint(sc, q, fn, name, 0.6)
    pins = []
    for i in range(6):
        cu, cv = 0.15 + 0.7 * (i % 3) / 2 + r.uniform(-0.05, 0.05), 0.3 + 0.4 * (i // 3) + r.uniform(-0.06, 0.06)
        card = sub(q, cu - 0.09, cv - 0.12, cu + 0.09, cv + 0.14)
        tint = col(["#f1ead2", "#f3e3a6", "#e8efe0", "#f4d9cf"][i % 4])
        uvpaint(sc, card, lambda b, u, v, tint=tint: (mottle(b, tint, seed + 5, 20, 0.03, 0.02) *
                                                      (0.96 - 0.1 * v)[..., None] *
                                                      np.where((((v * 6) % 1) < 0.18) & (v > 0.3) & (u > 0.12) & (u < 0.88), 0.6, 1.0)[..., None],
                                                      None), name, 0.3)
        pins.append(sub(q, cu, cv - 0.08, cu, cv - 0.08)[0])
    # threads
    b = sc.box_of(q)
    thread = np.zeros((b.h, b.w), F32)
    order = [0, 4, 2, 5, 1, 3, 0]
    for a_i, b_i in zip(order, order[1:]):
        (x0, y0), (x1, y1) = pins[a_i], pins[b_i]
        # a thread sags a little between its pins
        t = np.clip(((b.xx - x0) * (x1 - x0) + (b.yy - y0) * (y1 - y0)) / max(1, (x1 - x0) ** 2 + (y1 - y0) ** 2), 0, 1)
        px, py = x0 + (x1 - x0) * t, y0 + (y1 - y0) * t + np.sin(t * np.pi) * h * 0.04
        d = np.hypot(b.xx - px, b.yy - py)
        thread = np.maximum(thread, np.clip(1.6 - d / max(1.2, w / 300), 0, 1))
    sc.put(b, thread * poly_alpha(b, q), col("#b3191f"), name)
    for (x, y) in pins:
        pb = sc.box(x - 14, y - 14, x + 14, y + 14)
        rr = max(4, w / 70)
        a = ellipse_alpha(pb, x, y, rr, rr)
        hl = np.exp(-(((pb.xx - x + rr * 0.35) ** 2 + (pb.yy - y + rr * 0.35) ** 2) / (rr * rr * 0.15)))
        c = lerp(flat(pb, col("#c4262b")), col("#ffd9c8"), hl)
        sc.put(pb, a, c, name)


def drawer_chest(sc, q, st, name, cols=1, rows=5):
    seed = sc.next_seed()

    def fn(b, u, v):
        c = wood(b, u, v, col(st["cabinet"]), seed, 6, along="u")
        cu, cv = u * cols, v * rows
        fu, fv = cu % 1, cv % 1
        gap = (np.minimum(fu, 1 - fu) < 0.05) | (np.minimum(fv, 1 - fv) < 0.06)
        c = np.where(gap[..., None], c * 0.45, c * (1.05 - 0.12 * fv)[..., None])
        knob = np.exp(-(((fu - 0.5) * 9) ** 2 + ((fv - 0.5) * 9) ** 2) * 1.0)
        brass = lerp(col("#8a6a2a"), col("#f2d48a"), np.clip((0.55 - fv) * 3, 0, 1))
        c = lerp(c, brass, np.clip(knob * 2.5, 0, 1))
        return c * edge_dark(u, v, 0.25, 2)[..., None], None

    uvpaint(sc, q, fn, name, 0.9)


def drawer_front(sc, q, st, name, drawers=2):
    """Wide drawer fronts with brass cup handles and label holders."""
    seed = sc.next_seed()

    def fn(b, u, v):
        c = wood(b, u, v, col(st["cabinet"]), seed, 5, along="u")
        fv = (v * drawers) % 1
        gap = (np.minimum(fv, 1 - fv) < 0.05) | (np.minimum(u, 1 - u) < 0.012)
        panel = (np.minimum(u, 1 - u) > 0.05) & (np.minimum(fv, 1 - fv) > 0.14)
        c = np.where(panel[..., None], c * 1.06, c * 0.92)
        c = np.where(gap[..., None], c * 0.4, c)
        for hu in (0.25, 0.75):
            cup = ((np.abs(u - hu) < 0.06) & (np.abs(fv - 0.55) < 0.1))
            label = ((np.abs(u - hu) < 0.045) & (np.abs(fv - 0.32) < 0.07))
            brass = lerp(col("#7c5d22"), col("#f0cf83"), np.clip(1 - fv * 1.6, 0, 1))
            c = np.where(cup[..., None], brass, c)
            c = np.where(label[..., None], lerp(brass, col("#efe4c8"), ((np.abs(u - hu) < 0.035) & (np.abs(fv - 0.32) < 0.05))[..., None] * 1.0), c)
        return c * bevel(np.ones((b.h, b.w), F32), 4, 0.3)[..., None], None

    uvpaint(sc, q, fn, name, 0.2)


def folio(sc, q, st, name):
    """Leather portfolios and box files standing on the shelf, tied with ribbon."""
    seed = sc.next_seed()
    r = rng(seed)
    n = 5
    widths = r.uniform(0.7, 1.4, n)
    edges = np.concatenate([[0], np.cumsum(widths) / widths.sum()])
    for i in range(n):
        u0, u1 = edges[i], edges[i + 1]
        top = r.uniform(0.0, 0.14) if i != 2 else 0.0
        part = sub(q, u0, top, u1 - 0.004, 1.0)
        cover = col(st["folios"][i % len(st["folios"])])

        def fn(b, u, v, cover=cover, i=i):
            c = mottle(b, cover, seed + i, 24, 0.1, 0.05)
            tie = np.abs(v - 0.55) < 0.025
            c = np.where(tie[..., None], lerp(c, col("#b8322c"), 0.8), c)
            lab = (np.abs(u - 0.5) < 0.3) & (np.abs(v - 0.25) < 0.06)
            c = np.where(lab[..., None], flat(b, col("#efe2c2")) * 0.92, c)
            shade = 0.65 + 0.45 * arc(u) ** 0.6
            return c * shade[..., None] * edge_dark(u, v, 0.2, 1.5)[..., None], None

        uvpaint(sc, part, fn, name, 0.8)


def clock_square(sc, q, st, name):
    """A wall clock: a wooden case with a large round dial and brass hands."""
    seed = sc.next_seed()
    w, h = size_of(q)

    def fn(b, u, v):
        case = wood(b, u, v, col(st["clock_case"]), seed, 9, along="u")
        du, dv = (u - 0.5) * 2, (v - 0.5) * 2 * (h / w)
        rr = np.sqrt(du * du + dv * dv * (w / h) ** 2)
        ang = np.arctan2(dv * (w / h), du)
        dial = flat(b, col("#efe6cc")) * (1 - 0.12 * rr ** 2)[..., None]
        ticks = (np.abs(((ang / (2 * np.pi) * 60) % 1) - 0.5) > 0.44) & (rr > 0.72) & (rr < 0.8)
        hours = (np.abs(((ang / (2 * np.pi) * 12) % 1) - 0.5) > 0.47) & (rr > 0.6) & (rr < 0.8)
        dial = np.where((ticks | hours)[..., None], col("#2a2420"), dial)
        ring = (rr > 0.84) & (rr < 0.9)
        bezel = lerp(col("#7a5a22"), col("#f3d68c"), np.clip(0.5 - dv * 0.6 - du * 0.3, 0, 1))
        c = np.where((rr < 0.84)[..., None], dial, case)
        c = np.where(ring[..., None], bezel, c)

        def hand(a0, length, width):
            ca, sa = np.cos(a0), np.sin(a0)
            along = du * ca + dv * (w / h) * sa
            across = -du * sa + dv * (w / h) * ca
            return (along > -0.06) & (along < length) & (np.abs(across) < width * (1 - along / length * 0.6))

        hands = hand(-np.pi / 2 + 0.9, 0.45, 0.035) | hand(-np.pi / 2 - 2.1, 0.66, 0.022)
        c = np.where(hands[..., None], col("#1c1714"), c)
        hub = rr < 0.04
        c = np.where(hub[..., None], col("#caa14c"), c)
        shade = 0.8 + 0.25 * (1 - v) + 0.1 * (1 - u)
        return c * shade[..., None] * edge_dark(u, v, 0.3, 2)[..., None], None

    uvpaint(sc, q, fn, name, 0.7)


def clock_regulator(sc, q, st, name):
    """A tall regulator clock: dial above, glazed door with the pendulum below."""
    seed = sc.next_seed()
    w, h = size_of(q)

    def fn(b, u, v):
        c = wood(b, u, v, col(st["clock_case"]), seed, 5, along="v")
        du, dv = (u - 0.5) * 2, (v - 0.22) * 2 * (h / w)
        rr = np.sqrt(du * du + dv * dv)
        ang = np.arctan2(dv, du)
        dial = flat(b, col("#efe6cc")) * (1 - 0.15 * rr ** 2)[..., None]
        ticks = (np.abs(((ang / (2 * np.pi) * 12) % 1) - 0.5) > 0.46) & (rr > 0.55) & (rr < 0.7)
        dial = np.where(ticks[..., None], col("#2a2420"), dial)
        hands = ((np.abs(du) < 0.03) & (dv < 0) & (dv > -0.55)) | ((np.abs(dv + du * 0.7) < 0.035) & (du > 0) & (du < 0.4))
        dial = np.where(hands[..., None], col("#1a1512"), dial)
        c = np.where((rr < 0.72)[..., None], dial, c)
        c = np.where(((rr >= 0.72) & (rr < 0.8))[..., None], lerp(col("#7a5a22"), col("#f0d28a"), np.clip(0.5 - dv * 0.5, 0, 1)), c)
        door = (u > 0.18) & (u < 0.82) & (v > 0.48) & (v < 0.93)
        glass = flat(b, col("#2b2119")) * (0.8 + 0.4 * np.clip(1 - u, 0, 1))[..., None]
        # pendulum rod and bob behind the glass
        rod = (np.abs(u - 0.5) < 0.012) & (v < 0.84)
        bob = ((u - 0.5) ** 2 * (w / h) ** 2 * 4 + (v - 0.84) ** 2 * 4 < 0.0045)
        glass = np.where((rod | bob)[..., None], lerp(col("#8c6a2a"), col("#f6dc92"), np.clip(0.6 - (u - 0.5) * 6, 0, 1)), glass)
        sheen = np.exp(-((u - v * 0.5 - 0.05) * 14) ** 2) * 0.25
        c = np.where(door[..., None], glass + sheen[..., None], c)
        crown = v < 0.04
        c = np.where(crown[..., None], c * 1.15, c)
        return c * edge_dark(u, v, 0.3, 2)[..., None] * (0.85 + 0.2 * (1 - u))[..., None], None

    uvpaint(sc, q, fn, name, 0.8)


def landscape(b, u, v, seed, sky="#a9c4d6", far="#7f9f8a", near="#4f7442", evening=False):
    """A small painted landscape for pictures on the wall."""
    h1 = 0.55 + 0.08 * np.sin(u * 5 + seed) + 0.04 * np.sin(u * 13 + seed * 2)
    h2 = 0.7 + 0.1 * np.sin(u * 3.3 + seed * 0.7) + 0.03 * np.sin(u * 17)
    skyc = lerp(col(sky), col("#f3e4c2" if not evening else "#e9a66a"), np.clip(v / 0.6, 0, 1))
    cloud = fbm(b.h, b.w, max(4, b.w / 12), 3, seed, aniso=3) > 0.6
    skyc = np.where((cloud & (v < 0.45))[..., None], lerp(skyc, col("#fbf6ea"), 0.6), skyc)
    c = np.where((v > h1)[..., None], lerp(col(far), col(near), np.clip((v - h1) * 3, 0, 1)), skyc)
    c = np.where((v > h2)[..., None], col(near) * (0.85 + 0.3 * (v - h2))[..., None], c)
    tree = ((u - 0.72) ** 2 * 20 + (v - h2 + 0.12) ** 2 * 40) < 0.12
    c = np.where(tree[..., None], col("#3b5a35") * (0.9 + 0.2 * noise(b.h, b.w, 3, 3, seed + 3))[..., None], c)
    dab = noise(b.h, b.w, max(2, b.w / 60), max(2, b.w / 90), seed + 4)
    return c * (1 + 0.06 * dab)[..., None]


def painting(sc, q, st, name, evening=False):
    seed = sc.next_seed()
    w, h = size_of(q)
    gold = col(st["picture_frame"])
    frame(sc, q, lambda b, u, v: gilt(b, u, v, gold, seed), lambda b, u, v: landscape(b, u, v, seed % 7, evening=evening),
          max(10, min(w, h) * 0.1), name, seed)


def wall_map(sc, q, st, name):
    """A framed chart: parchment, coastlines, a graticule and a compass rose."""
    seed = sc.next_seed()
    w, h = size_of(q)

    def chart(b, u, v):
        parch = mottle(b, col("#e4d2a6"), seed, 50, 0.1, 0.04)
        land = fbm(b.h, b.w, max(8, b.w / 6), 5, seed + 1)
        land = land + 0.6 * np.exp(-((u - 0.3) ** 2 * 8 + (v - 0.45) ** 2 * 6)) + 0.5 * np.exp(-((u - 0.72) ** 2 * 10 + (v - 0.55) ** 2 * 8)) - 0.55
        sea = lerp(parch, col("#9fb8a8"), 0.35)
        c = np.where((land > 0)[..., None], lerp(parch, col("#cdb27a"), np.clip(land * 2, 0, 1)), sea)
        coast = np.abs(land) < 0.025
        c = np.where(coast[..., None], col("#5a4022"), c)
        grid = (np.abs(((u * 8) % 1) - 0.5) > 0.493) | (np.abs(((v * 5) % 1) - 0.5) > 0.49)
        c = np.where(grid[..., None], c * 0.8, c)
        ru, rv = (u - 0.86) * w / h, v - 0.8
        rose = np.abs(ru) * 0.35 + np.abs(rv) < 0.09
        rose |= np.abs(rv) * 0.35 + np.abs(ru) < 0.09
        c = np.where(rose[..., None], lerp(c, col("#7a2b20"), 0.8), c)
        return c * edge_dark(u, v, 0.25, 1.2)[..., None]

    frame(sc, q, lambda b, u, v: wood(b, u, v, col(st["frame_wood"]), seed + 2, 3), chart,
          max(12, min(w, h) * 0.05), name, seed)


def globe(sc, q, st, name, floor_y):
    """A terrestrial globe in a brass meridian and a wooden horizon ring, on a
    three-legged stand that reaches down to floor_y; the sphere fills the outline."""
    seed = sc.next_seed()
    q = np.asarray(q, F32)
    x0, x1 = min(q[:, 0]), max(q[:, 0])
    y0, y1 = min(q[:, 1]), max(q[:, 1])
    cx = (x0 + x1) / 2
    r = min(x1 - x0, y1 - y0) * 0.46
    cy = y0 + (y1 - y0) * 0.49
    y1 = floor_y
    # a library stand: three turned legs from the horizon ring down to a cross base
    legwood = col(st["leg"])
    for lx0, lx1 in ((-1.05, -0.62), (-0.2, 0.2), (0.62, 1.05)):
        top_w = 0.07 * r
        leg = [(cx + lx0 * r * 0.9 + 0.1 * r, cy + 0.2 * r), (cx + lx0 * r * 0.9 + 0.1 * r + top_w, cy + 0.2 * r),
               (cx + lx1 * r * 0.9 + 0.02 * r, y1 - 0.06 * r), (cx + lx1 * r * 0.9 - 0.12 * r, y1 - 0.06 * r)]
        uvpaint(sc, order(leg), lambda b, u, v: (wood(b, u, v, legwood, seed, 3, along="v") *
                                                 (0.55 + 0.6 * arc(u))[..., None], None), name, 1.0)
    base = [(cx - r * 1.05, y1 - r * 0.09), (cx + r * 1.05, y1 - r * 0.09), (cx + r * 1.12, y1), (cx - r * 1.12, y1)]
    uvpaint(sc, base, lambda b, u, v: (wood(b, u, v, legwood, seed + 1, 2) * (1.1 - 0.5 * v)[..., None], None), name, 1.0)
    horizon = dict(cx=cx, cy=cy + 0.12 * r, rx=1.3 * r, ry=0.3 * r, t=0.14 * r)

    def horizon_ring(front):
        hb = sc.box(cx - horizon["rx"] - 4, horizon["cy"] - horizon["ry"] - horizon["t"], cx + horizon["rx"] + 4,
                    horizon["cy"] + horizon["ry"] + horizon["t"])
        outer = ellipse_alpha(hb, cx, horizon["cy"], horizon["rx"], horizon["ry"] + horizon["t"])
        inner = ellipse_alpha(hb, cx, horizon["cy"] - horizon["t"] * 0.6, horizon["rx"] - horizon["t"] * 0.6, horizon["ry"])
        band = np.clip(outer - inner, 0, 1) * ((hb.yy > horizon["cy"]) if front else (hb.yy <= horizon["cy"]))
        c = wood(hb, (hb.xx - hb.x0) / hb.w, (hb.yy - hb.y0) / hb.h, legwood * 1.25, seed + 2, 3)
        paper = (np.abs(hb.yy - (horizon["cy"] - horizon["t"] * 0.3)) < horizon["t"] * 0.2)
        c = np.where(paper[..., None], col("#e3d2a4") * 0.9, c)
        c = c * (0.75 + 0.4 * np.clip(1 - (hb.xx - cx + horizon["rx"]) / (2 * horizon["rx"]), 0, 1))[..., None]
        sc.put(hb, band, c, name, 1.0)

    horizon_ring(False)
    b = sc.box(cx - r * 1.2, cy - r * 1.2, cx + r * 1.2, cy + r * 1.2)
    # meridian ring
    d = np.hypot(b.xx - cx, b.yy - cy) / r
    ring = np.clip((0.06 - np.abs(d - 1.1)) * r, 0, 1)
    brass = lerp(col("#6e521c"), col("#f4d789"), np.clip(0.5 - (b.yy - cy) / r * 0.5 - (b.xx - cx) / r * 0.3, 0, 1))
    sc.put(b, ring, brass, name, 1.0)
    a = ellipse_alpha(b, cx, cy, r, r)
    nx, ny = (b.xx - cx) / r, (b.yy - cy) / r
    nz = np.sqrt(np.clip(1 - nx * nx - ny * ny, 0, 1))
    tilt = 0.4
    lat = np.arcsin(np.clip(ny * np.cos(tilt) - nz * np.sin(tilt), -1, 1))
    lon = np.arctan2(nx, nz * np.cos(tilt) + ny * np.sin(tilt))
    su, sv = (lon / np.pi + 1) * 0.5, lat / np.pi + 0.5
    land = np.sin(su * 11 + 1.3) * np.sin(sv * 7) + 0.6 * np.sin(su * 23 + sv * 9) * np.cos(sv * 13) + 0.3 * noise(b.h, b.w, r / 8, r / 8, seed + 1) - 0.35
    sea = lerp(col("#6d8f8c"), col("#a9c0b0"), np.clip(0.5 + nz * 0.3, 0, 1))
    c = np.where((land > 0)[..., None], lerp(col("#d6bd84"), col("#a98a52"), np.clip(land, 0, 1)), sea)
    grid = (np.abs(((su * 12) % 1) - 0.5) > 0.48) | (np.abs(((sv * 9) % 1) - 0.5) > 0.48)
    c = np.where(grid[..., None], c * 0.82, c)
    c = c * (1 + 0.04 * noise(b.h, b.w, 3, 3, seed + 2))[..., None]
    lam = np.clip(nx * LIGHT_X + ny * LIGHT_Y + nz * 0.6, 0, 1)
    c = c * (0.35 + 0.8 * lam)[..., None]
    spec = np.clip(nx * LIGHT_X + ny * LIGHT_Y + nz * 0.6, 0, 1) ** 30
    c = c + spec[..., None] * 0.35
    sc.put(b, a, c, name, 1.0)
    # the front half of the meridian crosses the sphere
    front = np.clip((0.045 - np.abs(nx + 0.25 * ny)) * r, 0, 1) * a * (ny < 0.8)
    sc.put(b, front * 0.9, brass, name)
    horizon_ring(True)


def order(pts):
    """Corners as top-left, top-right, bottom-right, bottom-left."""
    s = sorted(pts, key=lambda p: p[0] + p[1])
    d = sorted(pts, key=lambda p: p[0] - p[1])
    return [s[0], d[-1], s[-1], d[0]]


LIGHT_X, LIGHT_Y = -0.5, -0.6


def candle(sc, region_q, st, name, base_y, holder="#b58a3a", wax="#efe4c8"):
    """A wax candle in a brass stick; the flame's box (the region) sits over the wick.
    The flame itself is the candle video's; the plate keeps the box as the candle's."""
    q = np.asarray(region_q, F32)
    x0, x1 = q[:, 0].min(), q[:, 0].max()
    top = q[:, 1].max()
    cx = (x0 + x1) / 2
    fw = x1 - x0
    rw = max(6, fw * 0.32)
    seed = sc.next_seed()
    body = [(cx - rw, top - fw * 0.05), (cx + rw, top - fw * 0.05), (cx + rw, base_y - rw * 1.6), (cx - rw, base_y - rw * 1.6)]

    def wax_fn(b, u, v):
        c = mottle(b, col(wax), seed, 8, 0.04, 0.03)
        shade = 0.55 + 0.55 * arc(u) ** 0.8 - 0.12 * u
        drip = (np.abs(u - 0.3) < 0.08) & (v < 0.25 + 0.05 * np.sin(u * 40))
        c = np.where(drip[..., None], c * 1.05, c)
        return c * shade[..., None], None

    uvpaint(sc, body, wax_fn, name, 0.9)
    # the brass stick: a drip pan, a turned stem and a wide foot
    parts = [((cx - rw * 2.0, base_y - rw * 1.7), (cx + rw * 2.0, base_y - rw * 1.3)),
             ((cx - rw * 0.8, base_y - rw * 1.3), (cx + rw * 0.8, base_y - rw * 0.5)),
             ((cx - rw * 2.6, base_y - rw * 0.55), (cx + rw * 2.6, base_y))]
    for (ax, ay), (bx, by) in parts:
        b = sc.box(ax, ay, bx, by)
        a = np.clip(np.minimum(np.minimum(b.xx - ax, bx - b.xx), np.minimum(b.yy - ay, by - b.yy)) + 0.5, 0, 1)
        t = np.clip((b.xx - ax) / max(1, bx - ax), 0, 1)
        c = lerp(col("#5e4416"), col("#f7dc94"), (np.sin(t * np.pi) ** 2 * (1 - t * 0.6))[..., None])
        sc.put(b, a, c * col(holder) / col("#b58a3a") * 1.0, name, 0.9)
    # wick, and the flame's box belongs to the candle
    wb = sc.box(cx - 3, top - fw * 0.25, cx + 3, top)
    sc.put(wb, np.clip(2.5 - np.abs(wb.xx - cx), 0, 1), col("#1b1410"), name)
    fb = sc.box_of(q)
    lab = sc.lab[fb.sl]
    lab[poly_alpha(fb, q) > 0.5] = sc.label_id(name)
    return cx, top - fw * 0.6


def portrait(b, u, v, seed):
    """A quiet painted bust: dark ground, a head and shoulders in sepia."""
    ground = lerp(col("#3a3026"), col("#6b5a45"), np.clip(1 - np.hypot(u - 0.45, v - 0.4) * 1.4, 0, 1))
    head = ((u - 0.5) / 0.2) ** 2 + ((v - 0.38) / 0.24) ** 2 < 1
    shoulders = (((u - 0.5) / 0.46) ** 2 + ((v - 1.05) / 0.4) ** 2) < 1
    skin = lerp(col("#9c7b5c"), col("#e0c09a"), np.clip(0.9 - (u - 0.35) * 1.6 - (v - 0.3), 0, 1))
    coat = col("#2c3440") * (0.8 + 0.4 * (1 - u))[..., None]
    c = np.where(shoulders[..., None], coat, ground)
    c = np.where(head[..., None], skin, c)
    hair = head & (v < 0.3 - 0.05 * np.cos((u - 0.5) * 8))
    c = np.where(hair[..., None], col("#3c2a1c"), c)
    return c * (1 + 0.06 * noise(b.h, b.w, 3, 3, seed))[..., None]


def character_frame(sc, q, st, name):
    seed = sc.next_seed()
    w, h = size_of(q)
    frame(sc, q, lambda b, u, v: gilt(b, u, v, col(st["picture_frame"]), seed), lambda b, u, v: portrait(b, u, v, seed),
          max(8, min(w, h) * 0.14), name, seed, cast=0.9)


def frame_picture(w, h, style, seed):
    """A frame on its own, for an overlay: RGBA, transparent inside and outside."""
    from paintkit import Box
    b = Box(0, 0, w, h, w, h, 0)
    u, v = (b.xx / w).astype(F32), (b.yy / h).astype(F32)
    border = min(w, h) * (0.16 if style == "gilt" else 0.12)
    bu, bv = border / w, border / h
    e = np.minimum(np.minimum(u / bu, (1 - u) / bu), np.minimum(v / bv, (1 - v) / bv))
    prof = 0.7 + 0.4 * np.sin(np.clip(e, 0, 1) * np.pi * 2.0 + 0.4)
    if style == "gilt":
        c = gilt(b, u, v, col("#c8a055"), seed)
        # raised beads along the outer moulding
        bead = (np.abs(e - 0.3) < 0.08) & ((((u + v) * 60) % 1) < 0.5)
        c = np.where(bead[..., None], c * 1.2, c)
    else:
        c = wood(b, u, v, col("#5a3a22"), seed, 4)
    c = c * prof[..., None]
    side = np.where(u / bu < np.minimum(v / bv, (1 - v) / bv), 1.12, np.where((1 - u) / bu < np.minimum(v / bv, (1 - v) / bv), 0.82,
                    np.where(v / bv < 1, 1.08, 0.8)))
    c = c * side[..., None]
    alpha = np.clip((1 - e) * border + 0.5, 0, 1)
    alpha = alpha * np.clip(np.minimum(np.minimum(b.xx, w - b.xx), np.minimum(b.yy, h - b.yy)) + 0.5, 0, 1)
    return np.concatenate([np.clip(c, 0, 1), alpha[..., None]], -1)
