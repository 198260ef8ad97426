import { describe, expect, it } from "vitest";
import type { RichTextNode } from "../document";
import { reconcileChallenge, reconcileChallenges, type ScenesToReconcile } from "./reconcile";
import { testChallenge, testCollection } from "./testing";

const now = "2025-11-05T10:00:00.000Z";
const doc = (text: string): RichTextNode => ({ type: "doc", content: [{ type: "paragraph", content: [{ type: "text", text }] }] });

/** Scenes holding the given texts. */
function scenes(texts: Record<string, string>): ScenesToReconcile {
  return new Map(Object.entries(texts).map(([id, text]) => [id, { content: doc(text) }]));
}

describe("reconcileChallenge", () => {
  it("corrects a stored count with one ledger entry and marks the reconciliation pending", () => {
    const result = reconcileChallenge(testChallenge("c1", { sc_1: 1 }), scenes({ sc_1: "three more words" }), now);
    expect(result.units.sc_1).toEqual({ unitId: "sc_1", baselineWords: 0, currentWords: 3, deleted: false });
    expect(result.ledger).toEqual([
      {
        id: expect.any(String),
        key: "c1:reconcile:sc_1:1:3:v2",
        type: "RECONCILIATION_CORRECTION",
        timestamp: now,
        unitId: "sc_1",
        previousWords: 1,
        currentWords: 3,
        delta: 2,
        reason: "Stored challenge count differed from the canonical manuscript count",
      },
    ]);
    expect(result).toMatchObject({ tokenizerStatus: "verified", reconciliationPending: true, updatedAt: now });
  });

  it("adds the same correction once when reconciled twice against the same counts", () => {
    const challenge = testChallenge("c1", { sc_1: 1 });
    const once = reconcileChallenge(challenge, scenes({ sc_1: "two words" }), now);
    const twice = reconcileChallenge({ ...once, units: challenge.units }, scenes({ sc_1: "two words" }), now);
    expect(twice.ledger).toHaveLength(1);
  });

  it("leaves a matching count alone and adds no entry", () => {
    const result = reconcileChallenge(testChallenge("c1", { sc_1: 2 }), scenes({ sc_1: "two words" }), now);
    expect(result.ledger).toEqual([]);
    expect(result).not.toHaveProperty("reconciliationPending");
  });

  it("marks the unit of a deleted scene deleted and keeps its count", () => {
    const result = reconcileChallenge(testChallenge("c1", { gone: 40 }), scenes({}), now);
    expect(result.units.gone).toMatchObject({ currentWords: 40, deleted: true });
  });

  it("registers a scene it did not know with its count as baseline, adding no progress and no entry", () => {
    const result = reconcileChallenge(testChallenge("c1"), scenes({ sc_9: "four words are here" }), now);
    expect(result.units.sc_9).toEqual({
      unitId: "sc_9", baselineWords: 4, currentWords: 4, baselineSource: "discovered-existing", registeredAt: now,
    });
    expect(result.ledger).toEqual([]);
  });

  it("counts at the challenge's own tokenizer version", () => {
    const v1 = reconcileChallenge(testChallenge("c1", {}, { tokenizerVersion: 1 }), scenes({ s: "well-known" }), now);
    const v2 = reconcileChallenge(testChallenge("c2", {}, { tokenizerVersion: 2 }), scenes({ s: "well-known" }), now);
    expect([v1.units.s!.currentWords, v2.units.s!.currentWords]).toEqual([2, 1]);
  });

  it("freezes a challenge of an unknown tokenizer version and leaves its units as they were", () => {
    const challenge = testChallenge("c1", { sc_1: 9 }, { tokenizerVersion: 3 });
    const result = reconcileChallenge(challenge, scenes({ sc_1: "one", sc_2: "two" }), now);
    expect(result).toEqual({ ...challenge, tokenizerStatus: "migration-required", updatedAt: now });
  });

  it("reconciles every challenge of a collection, whatever its status", () => {
    const collection = testCollection(testChallenge("a", { s: 0 }, { status: "completed" }), testChallenge("b", { s: 0 }, { status: "archived" }));
    const result = reconcileChallenges(collection, scenes({ s: "one" }));
    expect(Object.values(result.challenges).map((c) => c.units.s!.currentWords)).toEqual([1, 1]);
  });
});
