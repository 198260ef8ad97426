"""The canvas of one room: the painted colours (with form shading), the object
mask, the shadow casters, the window panes and the light sources, and the two
lightings (day and night) that turn it into plates."""

import numpy as np

from paintkit import F32, Box, blur, fbm, noise, poly_alpha, shift, strokes


class Scene:
    def __init__(self, w, h, seed):
        self.w, self.h, self.seed = w, h, seed
        self.img = np.zeros((h, w, 3), F32)
        self.lab = np.zeros((h, w), np.uint8)
        self.names = ["room"]
        self.caster = np.zeros((h, w), F32)  # what throws a shadow on what lies behind it
        self.glass = np.zeros((h, w), F32)  # window panes: the view shows through them
        self.views = {}  # atmosphere -> (h, w, 3) view through the window
        self.emit = {"day": np.zeros((h, w, 3), F32), "night": np.zeros((h, w, 3), F32)}
        self.lights = []  # (x, y, radius, rgb, variants)
        self.sun = None  # (pane alpha, affine target) set by the window painter
        self._seed = seed

    def next_seed(self):
        self._seed += 101
        return self._seed

    def box(self, x0, y0, x1, y1, pad=3):
        return Box(x0, y0, x1, y1, self.w, self.h, pad)

    def box_of(self, pts, pad=3):
        pts = np.asarray(pts, F32)
        return self.box(pts[:, 0].min(), pts[:, 1].min(), pts[:, 0].max(), pts[:, 1].max(), pad)

    def label_id(self, name):
        if name not in self.names:
            self.names.append(name)
        return self.names.index(name)

    def put(self, box, alpha, color, name=None, cast=0.0):
        """Lays colour over the box with coverage alpha; names the covered pixels."""
        a = alpha[..., None]
        region = self.img[box.sl]
        region *= 1 - a
        region += np.asarray(color, F32) * a
        if name:
            lab = self.lab[box.sl]
            lab[alpha > 0.5] = self.label_id(name)
        if cast:
            c = self.caster[box.sl]
            np.maximum(c, alpha * cast, out=c)

    def emit_at(self, atmosphere, box, alpha, rgb):
        self.emit[atmosphere][box.sl] += alpha[..., None] * np.asarray(rgb, F32)

    def poly(self, pts, color_fn, name=None, cast=0.0, pad=3):
        b = self.box_of(pts, pad)
        a = poly_alpha(b, pts)
        c = color_fn(b) if callable(color_fn) else color_fn
        self.put(b, a, c, name, cast)
        return b, a

    # ---- finishing -------------------------------------------------------------

    def brushwork(self):
        """Painterly layers over the whole canvas: strokes in two directions with a
        slight hue shift per channel, a low warm/cool underpainting and canvas grain."""
        h, w, s = self.h, self.w, self.seed
        # soften the hard edges a little, then smear the paint along the strokes in
        # patches, the way a loaded brush drags colour over a boundary
        self.img = blur(self.img, 1.2)
        smear = np.zeros_like(self.img)
        for k in range(-3, 4):
            smear += np.roll(self.img, (2 * k, 3 * k), (0, 1))
        smear /= 7
        drag = np.clip(fbm(h, w, 70, 3, s + 6) * 0.8 - 0.2, 0, 0.6)[..., None]
        self.img = self.img * (1 - drag) + smear * drag
        a = strokes(h, w, s + 1, 110, 10, 22)
        b = strokes(h, w, s + 2, 70, 9, -48)
        under = fbm(h, w, 520, 3, s + 3)
        grain = noise(h, w, 1.6, 1.6, s + 4)
        patchy = np.clip(0.5 + 0.6 * fbm(h, w, 300, 2, s + 5), 0, 1)
        mod = 1 + (0.024 * a + 0.01 * b) * patchy + 0.012 * grain
        tint = np.stack([0.03 * under, 0.0 * under, -0.035 * under], -1)
        self.img *= mod[..., None]
        self.img += tint * self.img
        for c, k in enumerate((0.012, -0.006, -0.012)):
            self.img[..., c] *= 1 + k * a

    def shadows(self, dx, dy, soft):
        """Soft cast shadows: the casters moved away from the light and blurred."""
        return np.clip(blur(shift(self.caster, dx, dy), soft), 0, 1)

    def occlusion(self, soft):
        return np.clip(blur(self.caster, soft), 0, 1)

    def lit(self, atmosphere, ambient, patch_rgb, beam_rgb=None, shadow=(60, 45, 22), vignette=0.35, view=None):
        """The plate in one atmosphere: ambient light with occlusion, the window's
        patch of sun or moon with the objects' shadows, the warm sources, the view
        through the glass and what glows by itself."""
        h, w = self.h, self.w
        yy, xx = np.mgrid[0:h, 0:w].astype(F32)
        ao = self.occlusion(40) * 0.28
        light = np.broadcast_to(np.asarray(ambient, F32), (h, w, 3)) * (1 - ao)[..., None]
        nx, ny = (xx - w / 2) / (w / 2), (yy - h * 0.45) / (h / 2)
        vig = 1 - vignette * np.clip(nx * nx * 0.6 + ny * ny * 0.5, 0, 1.4)
        light = light * vig[..., None]
        patch = self.sun[0] if atmosphere == "day" else self.moon
        # an object is not in its own shadow
        sh = np.clip(self.shadows(*shadow) - self.caster, 0, 1)
        light = light * (1 - 0.3 * sh)[..., None]
        lit_patch = patch * (1 - 0.85 * sh)
        # the patch lights the room again: a broad warm bounce around it
        bounce = blur(lit_patch, 420) * 3.0
        light = light + np.asarray(patch_rgb, F32) * (lit_patch + bounce)[..., None]
        for x, y, r, rgb, variants in self.lights:
            if atmosphere not in variants:
                continue
            d2 = ((xx - x) ** 2 + (yy - y) ** 2) / (r * r)
            fall = 1 / (1 + d2 * 2.2) * np.clip(1.25 - np.sqrt(d2) * 0.22, 0, 1)
            light = light + np.asarray(rgb, F32) * fall[..., None]
        out = self.img * light
        g = self.glass[..., None]
        out = out * (1 - g) + self.views[view or atmosphere] * g
        out = out + self.emit[atmosphere]
        if beam_rgb is not None:
            out = out + self.beam[..., None] * np.asarray(beam_rgb, F32)
        return tone(out)


def tone(x):
    """Soft shoulder above 0.8 so that highlights roll off like paint, not clip."""
    x = np.maximum(x, 0)
    hi = 0.8 + 0.2 * np.tanh((x - 0.8) / 0.2)
    return np.clip(np.where(x < 0.8, x, hi), 0, 1)
