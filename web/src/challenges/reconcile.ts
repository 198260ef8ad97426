// Reconciling a challenge with the manuscript as it was read: unit counts follow the
// scenes, vanished scenes are marked deleted, unknown scenes join without progress.
import { countWords, supportedTokenizerVersions, type RichTextNode } from "../document";
import { newUuid, nowTimestamp } from "../records";
import { appendLedgerEntry } from "./ledger";
import { mapChallenges } from "./mapChallenges";
import type { Challenge, ChallengeCollection, ChallengeUnit } from "./records";

/** The manuscript as reconciliation reads it: each scene's document under its id. */
export type ScenesToReconcile = ReadonlyMap<string, { readonly content: RichTextNode }>;

const kCorrectionReason = "Stored challenge count differed from the canonical manuscript count";

function isSupportedVersion(version: number): boolean {
  return (supportedTokenizerVersions as readonly number[]).includes(version);
}

/**
 * `challenge` recounted against `scenes` at its own tokenizer version, with
 * a RECONCILIATION_CORRECTION entry for every stored count that differed. A challenge
 * whose version this build cannot count is returned frozen ("migration-required")
 * and otherwise unchanged.
 */
export function reconcileChallenge(challenge: Challenge, scenes: ScenesToReconcile, now: string): Challenge {
  const version = challenge.tokenizerVersion;
  if (!isSupportedVersion(version)) return { ...challenge, tokenizerStatus: "migration-required", updatedAt: now };

  let result = challenge;
  const units = new Map<string, ChallengeUnit>();
  for (const [unitId, unit] of Object.entries(challenge.units)) {
    const scene = scenes.get(unitId);
    if (scene === undefined) {
      units.set(unitId, { ...unit, deleted: true });
      continue;
    }
    const words = countWords(scene.content, version);
    if (words !== unit.currentWords) {
      result = appendLedgerEntry(result, {
        id: newUuid(),
        key: `${challenge.id}:reconcile:${unitId}:${unit.currentWords}:${words}:v${version}`,
        type: "RECONCILIATION_CORRECTION",
        timestamp: now,
        unitId,
        previousWords: unit.currentWords,
        currentWords: words,
        delta: words - unit.currentWords,
        reason: kCorrectionReason,
      });
    }
    units.set(unitId, { ...unit, currentWords: words, deleted: false });
  }
  for (const [sceneId, scene] of scenes) {
    if (units.has(sceneId)) continue;
    const words = countWords(scene.content, version);
    units.set(sceneId, {
      unitId: sceneId,
      baselineWords: words,
      currentWords: words,
      baselineSource: "discovered-existing",
      registeredAt: now,
    });
  }
  const ledgerGrew = result.ledger !== challenge.ledger;
  return {
    ...result,
    units: Object.fromEntries(units),
    tokenizerStatus: "verified",
    ...(ledgerGrew ? { reconciliationPending: true } : {}),
    updatedAt: now,
  };
}

/** Every challenge of `collection` reconciled against `scenes`, each at its own moment. */
export function reconcileChallenges(collection: ChallengeCollection, scenes: ScenesToReconcile): ChallengeCollection {
  return mapChallenges(collection, (challenge) => reconcileChallenge(challenge, scenes, nowTimestamp()));
}
