import { describe, expect, it } from "vitest";
import { fakeProjectCommands } from "../records/testing";
import { ChallengeLoadError, loadChallengeCollection } from "./loadChallengeCollection";
import { kChallengeCollectionPath } from "./records";
import { kTestTime, testChallenge, testCollection } from "./testing";

const zone = "Pacific/Auckland";

async function load(file: unknown) {
  const commands = fakeProjectCommands({ [kChallengeCollectionPath]: typeof file === "string" ? file : JSON.stringify(file) });
  return { commands, result: await loadChallengeCollection("/p", commands, zone) };
}

async function loadFailure(file: unknown) {
  const commands = fakeProjectCommands({ [kChallengeCollectionPath]: typeof file === "string" ? file : JSON.stringify(file) });
  const failure = await loadChallengeCollection("/p", commands, zone).then(
    () => undefined,
    (error: unknown) => error,
  );
  expect(failure).toBeInstanceOf(ChallengeLoadError);
  return { commands, failure: failure as ChallengeLoadError };
}

/** A challenge as an older file holds it: only the keys that were always there. */
function olderChallenge(extra: Record<string, unknown> = {}) {
  const { presetId: _p, schedule: _s, sessions: _ss, revisions: _r, ledger: _l, approvedImports: _a, milestones: _m,
    highWaterMark: _h, wasBehindOriginalPath: _w, preparation: _pr, timeZone: _t, ...rest } = testChallenge("c1");
  return { ...rest, ...extra };
}

describe("loadChallengeCollection", () => {
  it("gives nothing, and writes nothing, when the project has no challenge file", async () => {
    const commands = fakeProjectCommands();
    expect(await loadChallengeCollection("/p", commands, zone)).toBeUndefined();
    expect(commands.commandNames()).toEqual(["read_project_file"]);
  });

  it.each([
    ["a folder in its place", "Project file 'challenges/challenge-collection.json' not found or unreadable: Is a directory (os error 21)"],
    ["a refused read", "Project file 'challenges/challenge-collection.json' not found or unreadable: Permission denied (os error 13)"],
  ])("never takes %s for a missing file", async (_name, text) => {
    const commands = fakeProjectCommands();
    commands.failures.set("read_project_file", text);
    await expect(loadChallengeCollection("/p", commands, zone)).rejects.toThrow(
      `Challenge data could not be read safely: ${text}`,
    );
  });

  it("repairs an older challenge: planned becomes draft, missing keys get their defaults", async () => {
    const { result } = await load({ schemaVersion: 1, challenges: { c1: olderChallenge({ status: "planned", presetId: null }) }, challengeOrder: ["c1"] });
    expect(result!.challenges.c1).toMatchObject({
      status: "draft",
      presetId: "custom",
      timeZone: zone,
      schedule: { eligibleWeekdays: [0, 1, 2, 3, 4, 5, 6], excludedDates: [], includedDates: [] },
      sessions: [],
      ledger: [],
      milestones: {},
      highWaterMark: 0,
      wasBehindOriginalPath: false,
      preparation: {},
    });
  });

  it("marks the current session that was still running as interrupted", async () => {
    const running = { id: "s1", mode: "open", status: "running", startedAt: kTestTime, activeSeconds: 5, startProgress: 0, lastHeartbeatAt: kTestTime };
    const other = { ...running, id: "s2" };
    const challenge = testChallenge("c1", {}, { sessions: [running, other] as never, currentSessionId: "s1" });
    const { result } = await load(testCollection(challenge));
    expect(result!.challenges.c1!.sessions.map((s) => s.status)).toEqual(["interrupted", "running"]);
  });

  it.each([
    ["a completed November challenge of 50,000 verified words", { presetId: "november-50k" }, true],
    ["a custom challenge", { presetId: "custom" }, false],
    ["fewer verified words", { presetId: "november-50k", verifiedCompletionWords: 49_999 }, false],
  ] as const)("backfills a certificate for %s: %s", async (_name, overrides, earned) => {
    const challenge = testChallenge("c1", {}, {
      status: "completed", completedAt: kTestTime, verifiedCompletionWords: 50_000, ...overrides,
    });
    const { result } = await load(testCollection(challenge));
    const certificate = result!.challenges.c1!.glimmerfenCertificate;
    if (!earned) return expect(certificate).toBeUndefined();
    expect(certificate).toEqual({
      earnedAt: kTestTime, completionWords: 50_000, year: 2025, revealPending: false, certificateRecipientNameConfirmed: false,
    });
  });

  it.each([
    ["a recipient name", "Ada", true],
    ["an empty name", "", false],
  ])("fills the certificate's confirmation from %s", async (_name, name, confirmed) => {
    const certificate = { earnedAt: kTestTime, completionWords: 50_000, year: 2025, certificateRecipientName: name };
    const { result } = await load(testCollection(testChallenge("c1", {}, { glimmerfenCertificate: certificate })));
    expect(result!.challenges.c1!.glimmerfenCertificate!.certificateRecipientNameConfirmed).toBe(confirmed);
  });

  it("drops unknown keys, but keeps every key of a lineage entry", async () => {
    const challenge = { ...testChallenge("c1", {}, { lineage: [{ type: "split", at: kTestTime, from: "sc_1" }] as never }), stray: 1 };
    const { result } = await load({ ...testCollection(challenge as never), extra: true });
    expect(result).not.toHaveProperty("extra");
    expect(result!.challenges.c1).not.toHaveProperty("stray");
    expect(result!.challenges.c1!.lineage).toEqual([{ type: "split", at: kTestTime, from: "sc_1" }]);
  });

  it("loads a challenge of an unknown tokenizer version as it is", async () => {
    const { result } = await load(testCollection(testChallenge("c1", { sc_001: 4 }, { tokenizerVersion: 3 })));
    expect(result!.challenges.c1).toMatchObject({ tokenizerVersion: 3, units: { sc_001: { currentWords: 4 } } });
  });

  it.each<[string, unknown]>([
    ["text that is not JSON", "{ torn"],
    ["a missing units map", { ...testCollection(testChallenge("c1")), challenges: { c1: { ...testChallenge("c1"), units: undefined } } }],
    ["a goal above 2,000,000", testCollection(testChallenge("c1", {}, { targetWords: 2_000_001 }))],
    ["an unknown ledger type", testCollection(testChallenge("c1", {}, { ledger: [{ id: "e", key: "k", type: "GUESSED", timestamp: kTestTime }] as never }))],
    ["a certificate under 50,000 words", testCollection(testChallenge("c1", {}, { glimmerfenCertificate: { earnedAt: kTestTime, completionWords: 49_999, year: 2025 } }))],
    ["a recipient name of 81 characters", testCollection(testChallenge("c1", {}, { glimmerfenCertificate: { earnedAt: kTestTime, completionWords: 50_000, year: 2025, certificateRecipientName: "x".repeat(81) } }))],
    ["a fractional count", testCollection(testChallenge("c1", { sc_001: 1.5 }))],
    ["a unit under another scene's id", { ...testCollection(testChallenge("c1")), challenges: { c1: testChallenge("c1", {}, { units: { sc_1: { unitId: "sc_2", baselineWords: 0, currentWords: 0 } } }) } }],
    ["two ledger entries with one key", testCollection(testChallenge("c1", {}, { ledger: [1, 2].map((n) => ({ id: `e${n}`, key: "k", type: "UNIT_CREATED", timestamp: kTestTime })) as never }))],
  ])("skips the whole collection for %s, keeping a copy of the file aside", async (_name, file) => {
    const { commands, failure } = await loadFailure(file);
    expect(failure.message).toMatch(/^Challenge data could not be read safely: ./);
    const copies = [...commands.files.keys()].filter((path) => path.startsWith("challenges/challenge-collection.damaged-"));
    expect(copies).toHaveLength(1);
    expect(commands.files.get(copies[0]!)).toBe(commands.files.get(kChallengeCollectionPath));
    expect(failure.setAsideNotice).toContain(copies[0]!);
  });

  it("stops with the set-aside failure when the damaged file cannot be copied", async () => {
    const commands = fakeProjectCommands({ [kChallengeCollectionPath]: "{ torn" });
    commands.failures.set("write_project_file", "No space left on device (os error 28)");
    await expect(loadChallengeCollection("/p", commands, zone)).rejects.toThrow(
      "Could not set aside damaged project file 'challenges/challenge-collection.json': No space left on device (os error 28)",
    );
  });
});
