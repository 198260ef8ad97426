// How manuscript changes reach the challenges' units: typing recounts the edited
// scene's units, and a scene created during a challenge joins it counted in full.
import { newUuid } from "../records";
import { countWords, supportedTokenizerVersions, type RichTextNode } from "../document";
import { appendLedgerEntry } from "./ledger";
import { mapChallenges } from "./mapChallenges";
import type { Challenge, ChallengeCollection } from "./records";

function isCounting(challenge: Challenge): boolean {
  return (
    challenge.tokenizerStatus !== "migration-required" &&
    (supportedTokenizerVersions as readonly number[]).includes(challenge.tokenizerVersion) &&
    challenge.status !== "completed" &&
    challenge.status !== "abandoned"
  );
}

/**
 * The collection after `sceneId`'s document changed: every counting challenge with a
 * unit for the scene has it recounted at its own tokenizer version and undeleted.
 * Returns `collection` itself when no challenge holds the scene, so that the caller
 * can tell by identity whether anything changed. No ledger entry is made here; the
 * save records the counts.
 */
export function recountSceneUnits(
  collection: ChallengeCollection,
  sceneId: string,
  document: RichTextNode,
  now: string,
): ChallengeCollection {
  return mapChallenges(collection, (challenge) => {
    const unit = Object.hasOwn(challenge.units, sceneId) ? challenge.units[sceneId] : undefined;
    if (unit === undefined || !isCounting(challenge)) return challenge;
    const currentWords = countWords(document, challenge.tokenizerVersion);
    return {
      ...challenge,
      units: { ...challenge.units, [sceneId]: { ...unit, currentWords, deleted: false } },
      updatedAt: now,
    };
  });
}

/**
 * The collection after a new scene was created: every active or paused challenge
 * without a unit for it gains one with baseline 0 (the scene counts in full) and a
 * UNIT_CREATED entry whose id is `registrationId`. Frozen challenges are left alone,
 * as they take no ledger entries. Without a collection, or when no challenge changed,
 * returns what it was given.
 */
export function registerNewSceneUnit(
  collection: ChallengeCollection | undefined,
  sceneId: string,
  words: number,
  now: string,
  registrationId: string = newUuid(),
): ChallengeCollection | undefined {
  if (collection === undefined) return undefined;
  return mapChallenges(collection, (challenge) => {
    const joins =
      (challenge.status === "active" || challenge.status === "paused") &&
      challenge.tokenizerStatus !== "migration-required" &&
      !Object.hasOwn(challenge.units, sceneId);
    if (!joins) return challenge;
    const withUnit: Challenge = {
      ...challenge,
      units: {
        ...challenge.units,
        [sceneId]: {
          unitId: sceneId,
          baselineWords: 0,
          currentWords: words,
          baselineSource: "created-during-challenge",
          registeredAt: now,
          registrationId,
        },
      },
      updatedAt: now,
    };
    return appendLedgerEntry(withUnit, {
      id: registrationId,
      key: `${challenge.id}:${sceneId}:created`,
      type: "UNIT_CREATED",
      timestamp: now,
      unitId: sceneId,
      currentWords: words,
      delta: words,
    });
  });
}
