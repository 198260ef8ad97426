import { describe, expect, it } from "vitest";
import { appendLedgerEntry, recordUnitRecounts } from "./ledger";
import { kLedgerCap, type ChallengeLedgerEntry } from "./records";
import { kTestTime, testChallenge, testCollection } from "./testing";

const entry = (key: string, extra: Partial<ChallengeLedgerEntry> = {}): ChallengeLedgerEntry => ({
  id: key, key, type: "UNIT_CREATED", timestamp: "2025-11-02T00:00:00.000Z", ...extra,
});

describe("appendLedgerEntry", () => {
  it("adds an entry, stamps the challenge and takes the entry's transaction id", () => {
    const result = appendLedgerEntry(testChallenge("c1"), entry("k", { transactionId: "t1" }));
    expect(result).toMatchObject({ ledger: [{ key: "k" }], updatedAt: "2025-11-02T00:00:00.000Z", lastCommittedTransactionId: "t1" });
  });

  it("returns the challenge unchanged for a key it already holds", () => {
    const challenge = appendLedgerEntry(testChallenge("c1"), entry("k"));
    expect(appendLedgerEntry(challenge, entry("k", { id: "other" }))).toBe(challenge);
  });

  it("keeps only the newest entries past the cap", () => {
    const full = testChallenge("c1", {}, { ledger: Array.from({ length: kLedgerCap }, (_, n) => entry(`k${n}`)) });
    const result = appendLedgerEntry(full, entry("new"));
    expect(result.ledger).toHaveLength(kLedgerCap);
    expect([result.ledger[0]!.key, result.ledger.at(-1)!.key]).toEqual(["k1", "new"]);
  });
});

describe("recordUnitRecounts", () => {
  it("records each saved unit, also unchanged, and the second save's previous count is the first's", () => {
    const collection = testCollection(testChallenge("c1", { sc_1: 5, sc_2: 0 }, { reconciliationPending: true }));
    const first = recordUnitRecounts(collection, ["sc_1", "sc_x"], "t1", kTestTime);
    const second = recordUnitRecounts(first, ["sc_1"], "t2", kTestTime);
    expect(second.challenges.c1!.ledger).toEqual([
      { id: expect.any(String), key: "t1:c1:sc_1:recount", type: "UNIT_RECOUNTED", timestamp: kTestTime, transactionId: "t1", unitId: "sc_1", currentWords: 5 },
      { id: expect.any(String), key: "t2:c1:sc_1:recount", type: "UNIT_RECOUNTED", timestamp: kTestTime, transactionId: "t2", unitId: "sc_1", previousWords: 5, currentWords: 5, delta: 0 },
    ]);
    expect(second.challenges.c1).toMatchObject({ reconciliationPending: false, lastCommittedTransactionId: "t2" });
  });

  it("gives a frozen challenge no entries but still clears its pending reconciliation", () => {
    const collection = testCollection(testChallenge("c1", { sc_1: 5 }, { tokenizerStatus: "migration-required", reconciliationPending: true }));
    const result = recordUnitRecounts(collection, ["sc_1"], "t1", kTestTime);
    expect(result.challenges.c1).toMatchObject({ ledger: [], reconciliationPending: false });
  });
});
