"""The Study's written material: notes beside the effects and overlays, the legacy
"classic-study" template, the calibration pictures, the template-creation pack and
the third study's manifest and tables. Usage: pack.py PUBLIC_DIR"""

import json
import os
import sys

W, H = 3840, 2160

# The first thirteen identities of the hotspot catalogue, with what the pack's
# example room draws for each and where (x, y, width, height on 1920 x 1080).
IDENTITIES = [
    ("study.chair", "required", "writing", "Writing chair", "polygon", (0.40, 0.62, 0.2, 0.36), "the way into the writing view"),
    ("study.manuscript", "required", "open-book", "Manuscript or typewriter on the desk", "polygon", (0.62, 0.66, 0.12, 0.09), "opens the Open Book"),
    ("project-maps", "recommended", "atlas", "Globe or framed map", "ellipse", (0.68, 0.12, 0.16, 0.24), "the picked map can be painted into it"),
    ("featured-character", "recommended", "characters", "Framed portrait", "polygon", (0.24, 0.52, 0.08, 0.13), "the portrait is shown inside its outline"),
    ("study.placesPainting", "recommended", "places", "Painting of a place", "polygon", (0.52, 0.2, 0.12, 0.14), "the picked place can be painted into it"),
    ("study.timelineClock", "recommended", "timeline", "Wall or mantel clock", "ellipse", (0.36, 0.12, 0.1, 0.18), ""),
    ("study.loreBook", "recommended", "lore", "Large bound volume", "polygon", (0.03, 0.42, 0.12, 0.1), ""),
    ("study.researchStack", "recommended", "research", "Stack of books and papers", "polygon", (0.03, 0.16, 0.12, 0.2), ""),
    ("study.notesJournal", "recommended", "notes", "Journal or memory drawer", "polygon", (0.28, 0.72, 0.1, 0.08), ""),
    ("study.storyThreads", "recommended", "story-threads", "Board of pinned cards and thread", "polygon", (0.14, 0.7, 0.12, 0.1), ""),
    ("study.itemsDrawer", "optional", "items", "Small chest of drawers", "rectangle", (0.575, 0.5, 0.04, 0.12), ""),
    ("study.organisationsFolio", "optional", "organisations", "Folio of papers", "polygon", (0.03, 0.02, 0.12, 0.12), ""),
    ("study.archiveCabinet", "recommended", "archive", "Cabinet or drawer front", "rectangle", (0.66, 0.86, 0.18, 0.1), "may sit below the safe area: the Features menu still lists it"),
]


def write(path, text):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8", newline="\n") as f:
        f.write(text)


def write_json(path, value):
    write(path, json.dumps(value, indent=2, ensure_ascii=False) + "\n")


def r3(x):
    return round(x, 4)


def rect(x, y, w, h):
    return {"x": r3(x), "y": r3(y), "width": r3(w), "height": r3(h)}


def notes(public):
    study = os.path.join(public, "assets", "study")
    write(os.path.join(study, "effects", "FIREPLACE.md"), """# Fireplace effect

`fire-loop.webm` is a 6-second VP9 loop, 512 × 448, painted on black: the room
lays it over the plate with the screen blend, so black leaves the plate as it is.
Every movement in it repeats a whole number of times over the six seconds, so the
last frame leads into the first without a seam. `fire-poster.webp` is its first
frame, shown instead of the video when motion is reduced.

Placement: the fire region covers the firebox opening of the painted hearth, from
just below the lintel to the top of the hearth stone; its four-point outline
narrows towards the top (14 % and 86 % across at the top, 4 % and 96 % at the
bottom) like the opening's splayed sides. The fire burns at night only.
""")
    write(os.path.join(study, "effects", "LIGHTHOUSE.md"), """# Lighthouse effect

The sea-view study has a lighthouse on the headland seen through its window. The
lighthouse effect is a small point of light laid over the lamp room: its region's
top-left corner is the beacon's centre and its size the beacon's size. It is drawn
at night only, flashing on a 10.8-second cycle: a bright flash for the first
0.13 s, a dim second flash at 0.35 s, and a faint pilot light for the rest.

On the yacht plates the lamp is in the same place, so one position serves all
plates.
""")
    write(os.path.join(study, "overlays", "README.md"), """# Overlay pictures

An overlay picture is laid over the room's plate. `character-frame.webp` (660 × 830)
is a gilt frame with a transparent opening: the character display shows the
featured character's portrait inside the opening and the frame over it. The frame
is stretched to the character region of the room, so a picture for another room
keeps the same proportions of moulding to opening.

Whole-plate overlays (a desk object drawn in its place on an otherwise transparent
picture of the full plate size) are laid over the whole room without coordinates.
""")


def hotspots_of(public):
    with open(os.path.join(public, "study-themes", "default-fennick", "hotspots", "hotspots.json"), encoding="utf-8") as f:
        return json.load(f)["hotspots"]


FEATURES = {
    "study.chair": "writing", "study.manuscript": "open-book", "study.characterFrame": "characters", "study.globe": "atlas",
    "study.placesPainting": "places", "study.timelineClock": "timeline", "study.loreBook": "lore",
    "study.researchStack": "research", "study.notesJournal": "notes", "study.storyThreads": "story-threads",
    "study.itemsDrawer": "items", "study.organisationsFolio": "organisations", "study.archiveCabinet": "archive",
}

# The sea-view room shares the cottage's layout; only the view, colours and the
# lighthouse differ. Its beacon sits on the lamp room seen through the window.
PORTRAIT = rect(0.1876, 0.6147, 0.086, 0.1229)
FIRE = rect(0.885, 0.6297, 0.0826, 0.1439)
CANDLE = rect(0.6169, 0.5672, 0.0141, 0.0495)
BEACON = rect(0.2677, 0.1708, 0.004, 0.007)
FIRE_POINTS = [{"x": 0.14, "y": 0.04}, {"x": 0.86, "y": 0.04}, {"x": 0.96, "y": 1}, {"x": 0.04, "y": 1}]


def classic(public):
    base = "/room-templates/classic-study"
    hotspots = []
    for h in hotspots_of(public):
        hotspots.append({
            "id": h["id"], "feature": FEATURES[h["id"]], "label": h["label"], "accessibleLabel": h["label"],
            "shape": "polygon", "geometry": h["bounds"], "points": h["points"], "hoverTreatment": "label",
            "clickTreatment": "focus-then-open", "descriptor": h["label"], "enabled": True, "cursor": "zoom-in",
        })
    # A legacy template: no compatibility version, fit or aspect ratio; they are
    # filled in when it is read.
    write_json(os.path.join(public, "room-templates", "classic-study", "room-template.json"), {
        "id": "classic-study",
        "name": "Classic Study",
        "description": "A sea-view cottage study with a lighthouse on the headland.",
        "author": "Vellumwick",
        "version": 1,
        "image": f"{base}/stock-study-day.webp",
        "imageWidth": W,
        "imageHeight": H,
        "thumbnail": f"{base}/thumbnail.svg",
        "variants": {"day": f"{base}/stock-study-day.webp", "night": f"{base}/stock-study-night.webp"},
        "hotspots": hotspots,
        "effects": [{
            "id": "fireplace", "type": "fireplace", "enabled": True, "rect": FIRE,
            "asset": f"{base}/animations/fire-loop.webm", "poster": f"{base}/animations/fire-poster.webp",
            "blendMode": "screen", "clipPolygon": FIRE_POINTS, "variants": ["night"],
        }, {
            "id": "lighthouse", "type": "lighthouse", "enabled": True, "rect": BEACON, "variants": ["night"],
        }],
        "foregroundOverlays": [{
            "id": "character-frame", "asset": f"{base}/overlays/character-frame.webp", "rect": PORTRAIT, "zIndex": 2,
        }],
    })
    write(os.path.join(public, "room-templates", "classic-study", "thumbnail.svg"), f"""<svg xmlns="http://www.w3.org/2000/svg" width="640" height="360" viewBox="0 0 640 360">
  <defs>
    <linearGradient id="wall" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#e9dcc2"/><stop offset="1" stop-color="#cdbb98"/></linearGradient>
    <linearGradient id="sea" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#6f98ad"/><stop offset="1" stop-color="#31596c"/></linearGradient>
    <linearGradient id="sky" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#8fb3d1"/><stop offset="1" stop-color="#e7ecdf"/></linearGradient>
  </defs>
  <rect width="640" height="360" fill="url(#wall)"/>
  <rect x="0" y="0" width="92" height="360" fill="#5e4129"/>
  <rect x="100" y="28" width="83" height="180" fill="#f0ece0"/>
  <rect x="105" y="33" width="73" height="88" fill="url(#sky)"/>
  <rect x="105" y="121" width="73" height="82" fill="url(#sea)"/>
  <rect x="158" y="66" width="6" height="50" fill="#f2eee4"/><rect x="158" y="80" width="6" height="9" fill="#b83a30"/>
  <rect x="140" y="33" width="3" height="170" fill="#f0ece0"/>
  <circle cx="256" cy="110" r="48" fill="#6e4a2c"/><circle cx="256" cy="110" r="40" fill="#efe6cc"/>
  <rect x="410" y="49" width="133" height="79" fill="#6a4628"/><rect x="416" y="55" width="121" height="67" fill="#d9c79c"/>
  <rect x="545" y="200" width="95" height="100" fill="#b9ab93"/><rect x="566" y="226" width="55" height="52" fill="#2a1a12"/>
  <path d="M60 262 L535 262 L545 312 L50 312 Z" fill="#8a5f3a"/>
  <path d="M228 200 Q256 188 284 200 L292 360 L222 360 Z" fill="#3f5a78"/>
</svg>
""")


def svg_text(x, y, size, text, fill="#3a3026", anchor="start"):
    return f'<text x="{x}" y="{y}" font-family="DejaVu Sans, sans-serif" font-size="{size}" fill="{fill}" text-anchor="{anchor}">{text}</text>'


def calibration(public):
    folder = os.path.join(public, "room-templates", "calibration")
    lines = []
    for i in range(1, 16):
        x = W * i / 16
        lines.append(f'<line x1="{x:g}" y1="0" x2="{x:g}" y2="{H}" stroke="#4a5668" stroke-width="{4 if i % 4 == 0 else 1.5}"/>')
    for i in range(1, 9):
        y = H * i / 9
        lines.append(f'<line x1="0" y1="{y:g}" x2="{W}" y2="{y:g}" stroke="#4a5668" stroke-width="{4 if i % 3 == 0 else 1.5}"/>')
    zones = [("calibration.writing", 0.425, 0.425, 0.15, 0.15), ("calibration.bookshelf", 0.06, 0.38, 0.11, 0.14),
             ("calibration.map", 0.83, 0.38, 0.11, 0.14), ("calibration.top", 0.7, 0.2176, 0.0781, 0.1944),
             ("calibration.bottom", 0.565, 0.6944, 0.0573, 0.1435), ("calibration.safe", 0.43, 0.3, 0.12, 0.1),
             ("calibration.crop-warning", 0.01, 0.72, 0.13, 0.18)]
    marks = []
    for name, x, y, w, h in zones:
        marks.append(f'<rect x="{x * W:g}" y="{y * H:g}" width="{w * W:g}" height="{h * H:g}" fill="#2d6a8a" fill-opacity="0.25" stroke="#9fd3ff" stroke-width="4"/>')
        marks.append(svg_text(f"{(x + w / 2) * W:g}", f"{(y + h / 2) * H + 14:g}", 40, name, "#dff1ff", "middle"))
    write(os.path.join(folder, "calibration-background.svg"), f"""<svg xmlns="http://www.w3.org/2000/svg" width="{W}" height="{H}" viewBox="0 0 {W} {H}">
  <rect width="{W}" height="{H}" fill="#1d2430"/>
  {"".join(lines)}
  <rect x="{0.1 * W:g}" y="{0.1 * H:g}" width="{0.8 * W:g}" height="{0.8 * H:g}" fill="none" stroke="#ffd166" stroke-width="6" stroke-dasharray="40 24"/>
  <circle cx="{W / 2:g}" cy="{H / 2:g}" r="60" fill="none" stroke="#ff6b6b" stroke-width="6"/>
  <line x1="{W / 2 - 90:g}" y1="{H / 2:g}" x2="{W / 2 + 90:g}" y2="{H / 2:g}" stroke="#ff6b6b" stroke-width="6"/>
  <line x1="{W / 2:g}" y1="{H / 2 - 90:g}" x2="{W / 2:g}" y2="{H / 2 + 90:g}" stroke="#ff6b6b" stroke-width="6"/>
  {"".join(marks)}
  {svg_text(60, 110, 64, "3840 × 2160 calibration", "#e8edf5")}
</svg>
""")
    corners = "".join(
        f'<path d="M{x0} {y0 + sy * 160} L{x0} {y0} L{x0 + sx * 160} {y0}" fill="none" stroke="#7ef0c0" stroke-width="10"/>'
        for x0, y0, sx, sy in ((8, 8, 1, 1), (W - 8, 8, -1, 1), (W - 8, H - 8, -1, -1), (8, H - 8, 1, -1)))
    write(os.path.join(folder, "calibration-full-overlay.svg"), f"""<svg xmlns="http://www.w3.org/2000/svg" width="{W}" height="{H}" viewBox="0 0 {W} {H}">
  <rect x="4" y="4" width="{W - 8}" height="{H - 8}" fill="none" stroke="#7ef0c0" stroke-width="4" stroke-dasharray="24 16"/>
  {corners}
  {svg_text(W - 60, H - 60, 48, "FULL CANVAS OVERLAY", "#7ef0c0", "end")}
</svg>
""")
    bw, bh = round(0.13542 * W), round(0.12037 * H)
    write(os.path.join(folder, "calibration-bounded-overlay.svg"), f"""<svg xmlns="http://www.w3.org/2000/svg" width="{bw}" height="{bh}" viewBox="0 0 {bw} {bh}">
  <rect x="3" y="3" width="{bw - 6}" height="{bh - 6}" fill="#ff9f43" fill-opacity="0.18" stroke="#ff9f43" stroke-width="6"/>
  <line x1="0" y1="0" x2="{bw}" y2="{bh}" stroke="#ff9f43" stroke-width="3"/><line x1="{bw}" y1="0" x2="0" y2="{bh}" stroke="#ff9f43" stroke-width="3"/>
  {svg_text(bw / 2, bh / 2 + 12, 34, "BOUNDED OVERLAY", "#ffe0c0", "middle")}
</svg>
""")


def creation_pack(public):
    folder = os.path.join(public, "room-templates", "template-creation-pack")
    blank = f"""<svg xmlns="http://www.w3.org/2000/svg" width="1920" height="1080" viewBox="0 0 1920 1080">
  <rect width="1920" height="1080" fill="#d9d4ca"/>
</svg>
"""
    # The clean room placeholder is the blank plate itself: one file under two names.
    write(os.path.join(folder, "blank-1920x1080.svg"), blank)
    write(os.path.join(folder, "clean-room-placeholder.svg"), blank)
    zones = []
    for ident, _, feature, obj, shape, (x, y, w, h), _ in IDENTITIES:
        px, py, pw, ph = x * 1920, y * 1080, w * 1920, h * 1080
        if shape == "ellipse":
            zones.append(f'<ellipse cx="{px + pw / 2:g}" cy="{py + ph / 2:g}" rx="{pw / 2:g}" ry="{ph / 2:g}" fill="#3d7ea6" fill-opacity="0.2" stroke="#1f4e6e" stroke-width="3"/>')
        else:
            zones.append(f'<rect x="{px:g}" y="{py:g}" width="{pw:g}" height="{ph:g}" fill="#3d7ea6" fill-opacity="0.2" stroke="#1f4e6e" stroke-width="3"/>')
        zones.append(svg_text(f"{px + 8:g}", f"{py + 24:g}", 18, ident, "#102a3c"))
        zones.append(svg_text(f"{px + 8:g}", f"{py + 46:g}", 14, feature, "#1f4e6e"))
    write(os.path.join(folder, "labelled-zones.svg"), f"""<svg xmlns="http://www.w3.org/2000/svg" width="1920" height="1080" viewBox="0 0 1920 1080">
  <rect width="1920" height="1080" fill="#efeae0"/>
  {"".join(zones)}
</svg>
""")
    write(os.path.join(folder, "safe-area-overlay.svg"), """<svg xmlns="http://www.w3.org/2000/svg" width="1920" height="1080" viewBox="0 0 1920 1080">
  <path d="M0 0 H1920 V1080 H0 Z M192 108 V972 H1728 V108 Z" fill="#000" fill-opacity="0.28" fill-rule="evenodd"/>
  <rect x="192" y="108" width="1536" height="864" fill="none" stroke="#ffd166" stroke-width="3" stroke-dasharray="18 10"/>
  <line x1="940" y1="540" x2="980" y2="540" stroke="#ffd166" stroke-width="2"/><line x1="960" y1="520" x2="960" y2="560" stroke="#ffd166" stroke-width="2"/>
  <text x="204" y="134" font-family="DejaVu Sans, sans-serif" font-size="20" fill="#ffd166">SAFE AREA 10 %: keep required objects inside</text>
</svg>
""")
    rows = ["identity,requirement,feature,object in artwork,shape,x,y,width,height,notes"]
    for ident, req, feature, obj, shape, (x, y, w, h), note in IDENTITIES:
        rows.append(f"{ident},{req},{feature},{obj},{shape},{x},{y},{w},{h},{note}")
    write(os.path.join(folder, "hotspot-placement-worksheet.csv"), "\n".join(rows) + "\n")
    hotspots = []
    names = {"study.chair": "Chair / writing entrance", "study.manuscript": "Manuscript / typewriter"}
    for ident, _, feature, obj, shape, (x, y, w, h), _ in IDENTITIES:
        hotspots.append({
            "id": ident, "feature": feature, "label": obj, "accessibleLabel": names.get(ident, obj), "shape": shape,
            "geometry": rect(x, y, w, h), **({"points": [{"x": 0.08, "y": 0}, {"x": 0.92, "y": 0}, {"x": 1, "y": 1}, {"x": 0, "y": 1}]}
                                              if shape == "polygon" else {}),
            "hoverTreatment": "label", "clickTreatment": "focus-then-open", "enabled": True, "cursor": "zoom-in",
        })
    base = "/room-templates/template-creation-pack"
    write_json(os.path.join(folder, "room-template-example.json"), {
        "compatibilityVersion": 1,
        "id": "example-study",
        "name": "Example Study",
        "description": "A worked example: the clean room placeholder with one hotspot for each of the first thirteen identities.",
        "author": "Vellumwick",
        "version": 1,
        "image": f"{base}/clean-room-placeholder.svg",
        "imageWidth": 1920,
        "imageHeight": 1080,
        "aspectRatio": 1.7778,
        "fit": "cover",
        "focalPoint": {"x": 0.5, "y": 0.5},
        "safeArea": rect(0.1, 0.1, 0.8, 0.8),
        "thumbnail": f"{base}/labelled-zones.svg",
        "variants": {"day": f"{base}/clean-room-placeholder.svg"},
        "hotspots": hotspots,
    })


def brinholt(public):
    folder = os.path.join(public, "study-themes", "brinholt-study")
    write_json(os.path.join(folder, "manifest.json"), {
        "schemaVersion": 1,
        "theme": {"id": "brinholt-study", "name": "Brinholt Study", "author": "Vellumwick", "version": "1.0.0",
                  "description": "A cottage study above the sea, with a lighthouse on the headland.", "tags": ["sea", "cottage"]},
        "compatibility": {"minimumAppVersion": "0.11.0"},
        "canvas": {"width": 1672, "height": 941, "aspectRatio": "1672:941"},
        "variants": {"day": "images/day.png", "night": "images/night.png", "day-yacht": "images/day-yacht.png",
                     "night-yacht": "images/night-yacht.png"},
        "defaultVariant": "day",
        "hotspotsFile": "hotspots/hotspots.json",
        "regionsFile": "regions/regions.json",
        "capabilities": {"dayNight": True, "characterPortrait": True, "fireplaceAnimation": True, "lighthouse": True},
        "completionCertificatePlacement": {"enabled": True, "x": 0.6657, "y": 0.6799, "width": 0.0784,
                                           "rotationDegrees": 4.9, "anchor": "top-left", "layer": 19},
    })
    write_json(os.path.join(folder, "hotspots", "hotspots.json"), {"schemaVersion": 1, "hotspots": [
        {"id": h["id"], "label": h["label"], "requirement": h["requirement"], "bounds": h["bounds"], "points": h["points"]}
        for h in hotspots_of(public)]})
    write_json(os.path.join(folder, "regions", "regions.json"), {"schemaVersion": 1, "regions": [
        {"id": "region.characterPortrait.1", "type": "characterPortrait", "bounds": PORTRAIT,
         "points": [{"x": 0.16, "y": 0.16}, {"x": 0.84, "y": 0.2}, {"x": 0.8, "y": 0.84}, {"x": 0.12, "y": 0.8}],
         "opacity": 1, "blendMode": "normal", "fit": "cover", "fallbackAsset": "overlays/character-frame.webp", "zIndex": 2},
        {"id": "region.fireAnimation.1", "type": "fireAnimation", "bounds": FIRE, "points": FIRE_POINTS, "opacity": 0.72,
         "blendMode": "screen", "fit": "stretch", "reducedMotionFallback": "animations/fire-poster.webp",
         "animation": "animations/fire-loop.webm", "zIndex": 5, "variants": ["night"]},
        {"id": "region.lighthouseLight.1", "type": "lighthouseLight", "bounds": BEACON, "opacity": 1, "zIndex": 6,
         "variants": ["night"]},
    ]})


def main(argv):
    public = argv[1]
    notes(public)
    classic(public)
    calibration(public)
    creation_pack(public)
    brinholt(public)
    print("render-study: notes, templates, calibration pictures and the creation pack")


if __name__ == "__main__":
    main(sys.argv)
