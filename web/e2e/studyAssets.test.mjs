// The Study's embedded artwork as the application's origin serves it: every picture
// at its pixel size, files that are one file under several paths answered with one
// body, and each built-in Study's plates with its hotspot outlines and labels drawn
// over them, kept as screenshots for a person to look at.
import assert from "node:assert/strict";
import { createHash } from "node:crypto";
import path from "node:path";
import { describe, it } from "node:test";

import { useBrowserFixture } from "./fixture.mjs";

const app = useBrowserFixture({ screenshots: true });

const plate = [3840, 2160];
const small = [1672, 941];
const poster = [512, 448];
const frame = [660, 830];
const themes = "/study-themes";
const classic = "/room-templates/classic-study";
const pack = "/room-templates/template-creation-pack";
const builtIn = ["default-fennick", "mossgate-study"];
const fireVideos = {
  "default-fennick": "animations/region.fireAnimation.1787084452976.webm",
  "mossgate-study": "animations/region.fireAnimation.1787963788849.webm",
};
const plates = ["study-day-quiet.png", "study-night-quiet.png", "study-day-yacht.png", "study-night-yacht.png"];
const brinholtPlates = ["images/day.png", "images/night.png", "images/day-yacht.png", "images/night-yacht.png"];

// Every served path with its pixel size, or null where the file has none.
const served = [
  ...["study-day-master.png", "study-night-master.png", ...plates].map((p) => [`/assets/study/${p}`, small]),
  ["/assets/study/effects/fire-loop.webm", null],
  ["/assets/study/effects/fire-poster.webp", poster],
  ["/assets/study/effects/FIREPLACE.md", null],
  ["/assets/study/effects/LIGHTHOUSE.md", null],
  ["/assets/study/overlays/character-frame.webp", frame],
  ["/assets/study/overlays/README.md", null],
  ...builtIn.flatMap((room) => [
    [`${themes}/${room}/images/day.webp`, plate],
    [`${themes}/${room}/images/night.webp`, plate],
    [`${themes}/${room}/images/thumbnail.webp`, [640, 360]],
    [`${themes}/${room}/animations/candle-flame-1.webm`, null],
    [`${themes}/${room}/${fireVideos[room]}`, null],
    [`${themes}/${room}/hotspots/hotspots.json`, null],
    [`${themes}/${room}/regions/regions.json`, null],
  ]),
  ...["manifest.json", "hotspots/hotspots.json", "regions/regions.json"].map((p) => [`${themes}/brinholt-study/${p}`, null]),
  ...brinholtPlates.map((p) => [`${themes}/brinholt-study/${p}`, small]),
  [`${themes}/brinholt-study/animations/fire-loop.webm`, null],
  [`${themes}/brinholt-study/animations/fire-poster.webp`, poster],
  [`${themes}/brinholt-study/overlays/character-frame.webp`, frame],
  [`${themes}/brinholt-study/overlays/character-frame-wall.webp`, frame],
  ["/room-templates/registry.json", null],
  ["/room-templates/calibration/calibration-background.svg", plate],
  ["/room-templates/calibration/calibration-full-overlay.svg", plate],
  ["/room-templates/calibration/calibration-bounded-overlay.svg", [520, 260]],
  [`${classic}/room-template.json`, null],
  [`${classic}/thumbnail.svg`, [640, 360]],
  [`${classic}/stock-study-day.webp`, plate],
  [`${classic}/stock-study-night.webp`, plate],
  ...plates.map((p) => [`${classic}/${p}`, small]),
  [`${classic}/animations/fire-loop.webm`, null],
  [`${classic}/animations/fire-poster.webp`, poster],
  [`${classic}/overlays/character-frame.webp`, frame],
  [`${classic}/overlays/character-frame-wall.webp`, frame],
  [`${pack}/room-template-example.json`, null],
  [`${pack}/hotspot-placement-worksheet.csv`, null],
  [`${pack}/blank-1920x1080.svg`, [1920, 1080]],
  [`${pack}/clean-room-placeholder.svg`, [1920, 1080]],
  [`${pack}/labelled-zones.svg`, [1920, 1080]],
  [`${pack}/safe-area-overlay.svg`, [1920, 1080]],
];

// Paths that carry one body.
const sameBody = [
  ["/assets/study/effects/fire-loop.webm", `${classic}/animations/fire-loop.webm`, `${themes}/brinholt-study/animations/fire-loop.webm`,
    ...builtIn.map((room) => `${themes}/${room}/${fireVideos[room]}`)],
  ...plates.map((p, i) => [`/assets/study/${p}`, `${classic}/${p}`, `${themes}/brinholt-study/${brinholtPlates[i]}`]),
  ["/assets/study/overlays/character-frame.webp", `${classic}/overlays/character-frame.webp`,
    `${themes}/brinholt-study/overlays/character-frame.webp`],
  ["/assets/study/effects/fire-poster.webp", `${classic}/animations/fire-poster.webp`, `${themes}/brinholt-study/animations/fire-poster.webp`],
  [`${classic}/overlays/character-frame-wall.webp`, `${themes}/brinholt-study/overlays/character-frame-wall.webp`],
  builtIn.map((room) => `${themes}/${room}/animations/candle-flame-1.webm`),
  [`${pack}/blank-1920x1080.svg`, `${pack}/clean-room-placeholder.svg`],
];

async function get(pathname) {
  const response = await fetch(new URL(pathname, app.host.url));
  assert.equal(response.status, 200, pathname);
  return { type: response.headers.get("content-type"), body: Buffer.from(await response.arrayBuffer()) };
}

/** Width and height from a PNG, WebP or SVG file's own header. */
function pixelSize(body) {
  if (body.subarray(1, 4).toString("latin1") === "PNG") return [body.readUInt32BE(16), body.readUInt32BE(20)];
  if (body.subarray(0, 4).toString("latin1") === "RIFF" && body.subarray(8, 12).toString("latin1") === "WEBP") {
    const chunk = body.subarray(12, 16).toString("latin1");
    if (chunk === "VP8 ") return [body.readUInt16LE(26) & 0x3fff, body.readUInt16LE(28) & 0x3fff];
    if (chunk === "VP8L") {
      const bits = body.readUInt32LE(21);
      return [(bits & 0x3fff) + 1, ((bits >> 14) & 0x3fff) + 1];
    }
    if (chunk === "VP8X") return [body.readUIntLE(24, 3) + 1, body.readUIntLE(27, 3) + 1];
  }
  const svg = /<svg\b[^>]*>/.exec(body.toString("utf8"));
  if (svg) {
    const attr = (name) => Number(new RegExp(`\\s${name}="([\\d.]+)"`).exec(svg[0])?.[1]);
    return [attr("width"), attr("height")];
  }
  throw new Error("not a picture this test reads");
}

const sha = (body) => createHash("sha256").update(body).digest("hex");

describe("the Study's embedded pictures", () => {
  for (const [pathname, size] of served) {
    it(size ? `${pathname} is ${size.join(" × ")}` : `${pathname} is served`, async () => {
      const { type, body } = await get(pathname);
      // An unknown path is answered with the page.
      assert.doesNotMatch(type, /text\/html/);
      assert.ok(body.length > 0);
      if (size) {
        assert.match(type, /^image\//);
        assert.deepEqual(pixelSize(body), size);
      }
    });
  }

  it("the files that are one file are ten groups of 29 paths, each answered with one body", async () => {
    assert.deepEqual([sameBody.length, sameBody.flat().length], [10, 29]);
    for (const group of sameBody) {
      const bodies = await Promise.all(group.map(get));
      assert.equal(new Set(bodies.map(({ body }) => sha(body))).size, 1, group.join(", "));
    }
  });
});

// Draws the plate at 1920 × 1080 with every hotspot's outline and label, and the
// regions' outlines dashed, from the Study's own tables.
async function drawRoom(page, room, atmosphere) {
  await page.setViewportSize({ width: 1920, height: 1080 });
  await page.goto(new URL("/room-templates/registry.json", app.host.url).href);
  return page.evaluate(
    async ([folder, plateName]) => {
      const [hotspots, regions] = await Promise.all(
        ["hotspots/hotspots.json", "regions/regions.json"].map((p) => fetch(`${folder}/${p}`).then((r) => r.json())),
      );
      const W = 1920, H = 1080;
      const outline = ({ bounds: b, points }) =>
        (points ?? [{ x: 0, y: 0 }, { x: 1, y: 0 }, { x: 1, y: 1 }, { x: 0, y: 1 }])
          .map((p) => `${((b.x + p.x * b.width) * W).toFixed(1)},${((b.y + p.y * b.height) * H).toFixed(1)}`)
          .join(" ");
      const esc = (t) => t.replace(/&/g, "&amp;").replace(/</g, "&lt;");
      const shapes = [
        ...hotspots.hotspots.map((h) => ({ id: h.label, points: outline(h), b: h.bounds, stroke: "#ffd54a", dash: "" })),
        ...regions.regions.map((r) => ({ id: r.type, points: outline(r), b: r.bounds, stroke: "#6ee7ff", dash: "6 4" })),
      ];
      const svg = shapes
        .map(
          (s) =>
            `<polygon points="${s.points}" fill="none" stroke="${s.stroke}" stroke-width="2.5" stroke-dasharray="${s.dash}"/>` +
            `<text x="${(s.b.x * W + 4).toFixed(1)}" y="${(s.b.y * H + 18).toFixed(1)}" fill="${s.stroke}"` +
            ` stroke="#000" stroke-width="3" paint-order="stroke" font-family="sans-serif" font-size="16">${esc(s.id)}</text>`,
        )
        .join("");
      document.documentElement.innerHTML =
        `<body style="margin:0;width:${W}px;height:${H}px;overflow:hidden;background:#000">` +
        `<img id="plate" src="${folder}/images/${plateName}.webp" style="position:absolute;inset:0;width:${W}px;height:${H}px">` +
        `<svg style="position:absolute;inset:0" width="${W}" height="${H}" viewBox="0 0 ${W} ${H}">${svg}</svg></body>`;
      const img = document.getElementById("plate");
      await img.decode();
      return { width: img.naturalWidth, height: img.naturalHeight, hotspots: hotspots.hotspots.length, drawn: document.querySelectorAll("polygon").length, tables: shapes.length };
    },
    [`/study-themes/${room}`, atmosphere],
  );
}

describe("the built-in Studies with their hotspots", () => {
  for (const room of ["default-fennick", "mossgate-study"]) {
    for (const atmosphere of ["day", "night"]) {
      it(`${room} by ${atmosphere}: the plate loads at full size and every outline is drawn`, async () => {
        const drawn = await drawRoom(app.page, room, atmosphere);
        assert.deepEqual([drawn.width, drawn.height], plate);
        assert.equal(drawn.hotspots, 13);
        assert.equal(drawn.drawn, drawn.tables);
        await app.page.screenshot({ path: path.join(app.screenshotDir, `study-${room}-${atmosphere}.png`) });
      });
    }
  }
});
