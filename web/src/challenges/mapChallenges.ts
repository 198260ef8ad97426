// Changing the challenges of a collection one by one without losing identity: the
// collection comes back as the very same object when no challenge changed.
import type { Challenge, ChallengeCollection } from "./records";

/** `collection` with each challenge replaced by `change` of it; itself when none changed. */
export function mapChallenges(
  collection: ChallengeCollection,
  change: (challenge: Challenge) => Challenge,
): ChallengeCollection {
  let changed = false;
  const entries = Object.entries(collection.challenges).map(([id, challenge]) => {
    const next = change(challenge);
    if (next !== challenge) changed = true;
    return [id, next] as const;
  });
  return changed ? { ...collection, challenges: Object.fromEntries(entries) } : collection;
}
