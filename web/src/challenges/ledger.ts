// The challenge ledger: an append-only list of count changes whose keys make every
// entry unique, so that replaying the same change twice records it once.
import { newUuid } from "../records";
import { kLedgerCap, type Challenge, type ChallengeCollection, type ChallengeLedgerEntry } from "./records";

/**
 * `challenge` with `entry` at the end of its ledger, or `challenge` itself when an
 * entry with the same key is already there. Past `kLedgerCap` entries the oldest go.
 * `updatedAt` takes the entry's timestamp; `lastCommittedTransactionId` its
 * transaction id when it has one.
 */
export function appendLedgerEntry(challenge: Challenge, entry: ChallengeLedgerEntry): Challenge {
  if (challenge.ledger.some((existing) => existing.key === entry.key)) return challenge;
  const ledger = [...challenge.ledger, entry];
  return {
    ...challenge,
    ledger: ledger.length > kLedgerCap ? ledger.slice(ledger.length - kLedgerCap) : ledger,
    updatedAt: entry.timestamp,
    ...(entry.transactionId !== undefined ? { lastCommittedTransactionId: entry.transactionId } : {}),
  };
}

/** The count of the newest entry for `unitId` that carries one. */
function lastRecordedWords(challenge: Challenge, unitId: string): number | undefined {
  for (let index = challenge.ledger.length - 1; index >= 0; index--) {
    const entry = challenge.ledger[index]!;
    if (entry.unitId === unitId && entry.currentWords !== undefined) return entry.currentWords;
  }
  return undefined;
}

function recountEntry(challenge: Challenge, sceneId: string, transactionId: string, now: string): ChallengeLedgerEntry {
  const currentWords = challenge.units[sceneId]!.currentWords;
  const previousWords = lastRecordedWords(challenge, sceneId);
  return {
    id: newUuid(),
    key: `${transactionId}:${challenge.id}:${sceneId}:recount`,
    type: "UNIT_RECOUNTED",
    timestamp: now,
    transactionId,
    unitId: sceneId,
    ...(previousWords !== undefined ? { previousWords } : {}),
    currentWords,
    ...(previousWords !== undefined ? { delta: currentWords - previousWords } : {}),
  };
}

/**
 * The collection as one save transaction leaves it: for every challenge that is not
 * frozen, a UNIT_RECOUNTED entry per saved scene it has a unit for (also when the
 * count did not change), in the order of `sceneIds`; then every challenge has
 * `reconciliationPending` false.
 */
export function recordUnitRecounts(
  collection: ChallengeCollection,
  sceneIds: readonly string[],
  transactionId: string,
  now: string,
): ChallengeCollection {
  const recounted = (original: Challenge): Challenge => {
    let challenge = original;
    if (challenge.tokenizerStatus !== "migration-required") {
      for (const sceneId of sceneIds) {
        if (Object.hasOwn(challenge.units, sceneId)) {
          challenge = appendLedgerEntry(challenge, recountEntry(challenge, sceneId, transactionId, now));
        }
      }
    }
    return { ...challenge, reconciliationPending: false };
  };
  const entries = Object.entries(collection.challenges).map(([id, challenge]) => [id, recounted(challenge)] as const);
  return { ...collection, challenges: Object.fromEntries(entries) };
}
