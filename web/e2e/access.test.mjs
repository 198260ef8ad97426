// Who the test host answers: holders of its token, addressing it by its own name,
// from no origin or its own. Plain HTTP requests, so that Host and Origin can be
// set to anything.
import assert from "node:assert/strict";
import { mkdtemp, rm, writeFile } from "node:fs/promises";
import http from "node:http";
import { tmpdir } from "node:os";
import path from "node:path";
import { after, before, describe, it } from "node:test";

import { startHost } from "./harness.mjs";

let host;
let folder;
let filePath;

before(async () => {
  folder = await mkdtemp(path.join(tmpdir(), "vw-e2e-access-"));
  filePath = "/_file/" + encodeURIComponent(path.join(folder, "notes.txt"));
  await writeFile(path.join(folder, "notes.txt"), "chapter one");
  host = await startHost();
});

after(async () => {
  await host?.stop();
  await rm(folder, { recursive: true, force: true });
});

function request({ method = "GET", path, headers = {}, body }) {
  return new Promise((resolve, reject) => {
    const req = http.request(
      { host: "127.0.0.1", port: host.port, method, path, headers, agent: false },
      (res) => {
        let text = "";
        res.setEncoding("utf8");
        res.on("data", (chunk) => (text += chunk));
        res.on("end", () => resolve({ status: res.statusCode, headers: res.headers, text }));
      },
    );
    req.on("error", reject);
    req.end(body);
  });
}

const version = (headers) => ({
  method: "POST",
  path: "/ipc/plugin%3Aapp%7Cversion",
  headers: { "Content-Type": "application/json", ...headers },
  body: "{}",
});

describe("access", () => {
  const own = () => ({ "X-Vellumwick-Token": host.token });
  const cases = [
    { what: "the token, no Origin", req: () => version(own()), status: 200 },
    { what: "the token, own Origin", req: () => version({ ...own(), Origin: host.origin }), status: 200 },
    {
      what: "the token, Host localhost",
      req: () => version({ ...own(), Host: `localhost:${host.port}`, Origin: `http://localhost:${host.port}` }),
      status: 200,
    },
    { what: "no token", req: () => version({}), status: 403 },
    { what: "a wrong token", req: () => version({ "X-Vellumwick-Token": "0".repeat(64) }), status: 403 },
    { what: "the token, another Origin", req: () => version({ ...own(), Origin: "http://evil.example" }), status: 403 },
    { what: "the token, Origin null", req: () => version({ ...own(), Origin: "null" }), status: 403 },
    {
      what: "the token, Origin of another port",
      req: () => version({ ...own(), Origin: `http://127.0.0.1:${host.port + 1}` }),
      status: 403,
    },
    {
      what: "the token, another Host (a rebound name)",
      req: () => version({ ...own(), Host: `evil.example:${host.port}` }),
      status: 403,
    },
    { what: "the page, another Host", req: () => ({ path: "/", headers: { Host: "evil.example" } }), status: 403 },
    { what: "the page, own Host", req: () => ({ path: "/" }), status: 200 },
    { what: "the log, no token", req: () => ({ path: "/test/log" }), status: 403 },
    { what: "a reset, no token", req: () => ({ method: "POST", path: "/test/reset", body: "{}" }), status: 403 },
    { what: "a file, no token", req: () => ({ path: filePath }), status: 403 },
    {
      what: "a file, the cookie on a cross-site request",
      req: () => ({
        path: filePath,
        headers: { Cookie: `vw_token=${host.token}`, "Sec-Fetch-Site": "same-site" },
      }),
      status: 403,
    },
    {
      what: "a file, the cookie on a same-origin request",
      req: () => ({
        path: filePath,
        headers: { Cookie: `other=1; vw_token=${host.token}`, "Sec-Fetch-Site": "same-origin" },
      }),
      status: 200,
    },
  ];
  for (const c of cases) {
    it(`${c.what}: ${c.status}`, async () => {
      const response = await request(c.req());
      assert.equal(response.status, c.status, response.text);
    });
  }

  it("the page sets the token cookie for its own elements only", async () => {
    const response = await request({ path: "/" });
    assert.equal(response.headers["set-cookie"]?.[0], `vw_token=${host.token}; Path=/; HttpOnly; SameSite=Strict`);
  });

  it("a command name is percent-decoded and the reply is JSON", async () => {
    const response = await request({
      method: "POST",
      path: "/ipc/" + encodeURIComponent("plugin:opener|open_url"),
      headers: { "X-Vellumwick-Token": host.token, "Content-Type": "application/json" },
      body: JSON.stringify({ url: "gopher://example.com/" }),
    });
    assert.deepEqual(
      { status: response.status, type: response.headers["content-type"], body: JSON.parse(response.text) },
      { status: 400, type: "application/json", body: "Not allowed to open url gopher://example.com/" },
    );
  });

  it("raw bytes reach the bridge as a payload without arguments", async () => {
    const response = await request({
      method: "POST",
      path: "/ipc/plugin%3Aopener%7Copen_url",
      headers: { "X-Vellumwick-Token": host.token, "Content-Type": "application/octet-stream" },
      body: Buffer.from([1, 2, 3]),
    });
    assert.equal(response.status, 400);
    const log = await host.control("/test/log");
    assert.deepEqual(log.at(-1), { command: "plugin:opener|open_url", args: null });
  });

  it("a body that is not JSON is answered 400 without reaching the bridge", async () => {
    const before = (await host.control("/test/log")).length;
    const response = await request(version({ "X-Vellumwick-Token": host.token }));
    assert.equal(response.status, 200);
    const broken = await request({ ...version({ "X-Vellumwick-Token": host.token }), body: "{not json" });
    assert.equal(broken.status, 400);
    assert.equal((await host.control("/test/log")).length, before + 1);
  });
});
