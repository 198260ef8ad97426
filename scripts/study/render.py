"""Paints the built-in Studies: for each, the day and night plates (3840 x 2160),
the thumbnail (640 x 360) and the object mask that says which pixels belong to
which named object; and the sea-view study ("brinholt"): its small plates, the
classic template's stock plates and the frame overlays.
Usage: render.py PUBLIC_DIR MASK_DIR [default-fennick | mossgate-study | brinholt ...]"""

import hashlib
import json
import os
import sys
import time

import numpy as np
from PIL import Image

import objects
import rooms

MASK_SIZE = (1920, 1080)
DAY = dict(ambient=(0.9, 0.87, 0.81), patch_rgb=(0.62, 0.52, 0.36), beam_rgb=(1.0, 0.9, 0.72))
NIGHT = dict(ambient=(0.085, 0.1, 0.165), patch_rgb=(0.12, 0.16, 0.27), beam_rgb=None, vignette=0.5)


def load(path):
    with open(path, encoding="utf-8") as f:
        return json.load(f)


def tables_digest(folder):
    """SHA-256 of the hotspots file followed by the regions file: the legend records
    which tables a mask was painted from, so a stale mask is told apart from a bad one."""
    h = hashlib.sha256()
    for part in (("hotspots", "hotspots.json"), ("regions", "regions.json")):
        with open(os.path.join(folder, *part), "rb") as f:
            h.update(f.read())
    return h.hexdigest()


def save_webp(array, path, quality):
    img = Image.fromarray((np.clip(array, 0, 1) * 255 + 0.5).astype(np.uint8), "RGB")
    img.save(path, "WEBP", quality=quality, method=5)
    return img


def render_room(public, masks, room):
    started = time.time()
    folder = os.path.join(public, "study-themes", room)
    hot = rooms.quads(load(os.path.join(folder, "hotspots", "hotspots.json")), "hotspots")
    reg = rooms.quads(load(os.path.join(folder, "regions", "regions.json")), "regions")
    sc = rooms.ROOMS[room](hot, reg)
    sc.brushwork()
    images = os.path.join(folder, "images")
    os.makedirs(images, exist_ok=True)
    day = sc.lit("day", **DAY)
    img = save_webp(day, os.path.join(images, "day.webp"), 80)
    img.resize((640, 360), Image.LANCZOS).save(os.path.join(images, "thumbnail.webp"), "WEBP", quality=84, method=5)
    del day
    night = sc.lit("night", **NIGHT)
    save_webp(night, os.path.join(images, "night.webp"), 80)
    del night
    os.makedirs(masks, exist_ok=True)
    mask = Image.fromarray(sc.lab, "L").resize(MASK_SIZE, Image.NEAREST)
    mask.save(os.path.join(masks, f"{room}-objects.png"), optimize=True)
    with open(os.path.join(masks, f"{room}-objects.json"), "w", encoding="utf-8") as f:
        json.dump({"width": MASK_SIZE[0], "height": MASK_SIZE[1], "tables": tables_digest(folder), "objects": sc.names},
                  f, indent=2)
        f.write("\n")
    print(f"render-study: {room} plates, thumbnail and mask ({time.time() - started:.0f} s)")


SMALL = (1672, 941)


def save_png(array, path):
    """A small plate as a 256-colour PNG: the dithered palette keeps the paint's
    texture at a fraction of the size."""
    img = Image.fromarray((np.clip(array, 0, 1) * 255 + 0.5).astype(np.uint8), "RGB").resize(SMALL, Image.LANCZOS)
    img.quantize(256, method=Image.Quantize.MEDIANCUT, dither=Image.Dither.FLOYDSTEINBERG).save(path, optimize=True)


def render_brinholt(public):
    """The third study by the sea: its quiet and yacht plates, the master plates with
    the character frame painted in, the stock plates of the classic template and the
    frame overlays."""
    started = time.time()
    study = os.path.join(public, "assets", "study")
    classic = os.path.join(public, "room-templates", "classic-study")
    # The sea-view room keeps the cottage's layout, so it reads the cottage's tables.
    hot = rooms.quads(load(os.path.join(public, "study-themes", "default-fennick", "hotspots", "hotspots.json")), "hotspots")
    reg = rooms.quads(load(os.path.join(public, "study-themes", "default-fennick", "regions", "regions.json")), "regions")
    os.makedirs(study, exist_ok=True)
    for frame in (False, True):
        sc = rooms.brinholt(hot, reg, frame)
        sc.brushwork()
        for atmosphere, light in (("day", DAY), ("night", NIGHT)):
            if frame:
                plate = sc.lit(atmosphere, **light)
                save_png(plate, os.path.join(study, f"study-{atmosphere}-master.png"))
                stock = os.path.join(classic, f"stock-study-{atmosphere}.webp")
                os.makedirs(classic, exist_ok=True)
                save_webp(plate, stock, 78)
                continue
            for variant in ("quiet", "yacht"):
                view = atmosphere if variant == "quiet" else f"{atmosphere}-yacht"
                save_png(sc.lit(atmosphere, view=view, **light), os.path.join(study, f"study-{atmosphere}-{variant}.png"))
        del sc
    for folder, name, style in ((os.path.join(study, "overlays"), "character-frame.webp", "gilt"),
                                (os.path.join(classic, "overlays"), "character-frame-wall.webp", "wood")):
        rgba = objects.frame_picture(660, 830, style, 5)
        os.makedirs(folder, exist_ok=True)
        Image.fromarray((rgba * 255 + 0.5).astype(np.uint8), "RGBA").save(os.path.join(folder, name), "WEBP", quality=86, method=5)
    print(f"render-study: brinholt plates and frame overlays ({time.time() - started:.0f} s)")


def main(argv):
    public, masks = argv[1], argv[2]
    wanted = argv[3:] or [*rooms.ROOMS, "brinholt"]
    for room in wanted:
        if room == "brinholt":
            render_brinholt(public)
        else:
            render_room(public, masks, room)


if __name__ == "__main__":
    main(sys.argv)
