// Test-only door of challenges/: tiny builders of challenge records for the tests of
// any folder. Never imported by the page.
import type { Challenge, ChallengeCollection } from "..";

export const kTestTime = "2025-11-01T08:00:00.000Z";

/** A valid active challenge with the given units (scene id → words) and overrides. */
export function testChallenge(id: string, units: Record<string, number> = {}, overrides: Partial<Challenge> = {}): Challenge {
  return {
    id,
    name: `Challenge ${id}`,
    status: "active",
    startsOn: "2025-11-01",
    endsOn: "2025-11-30",
    targetWords: 50_000,
    presetId: "november-50k",
    timeZone: "Europe/London",
    schedule: { eligibleWeekdays: [0, 1, 2, 3, 4, 5, 6], excludedDates: [], includedDates: [] },
    tokenizerVersion: 2,
    units: Object.fromEntries(
      Object.entries(units).map(([unitId, words]) => [unitId, { unitId, baselineWords: 0, currentWords: words }]),
    ),
    approvedImportWords: 0,
    approvedImports: [],
    lineage: [],
    revisions: [],
    ledger: [],
    sessions: [],
    milestones: {},
    highWaterMark: 0,
    wasBehindOriginalPath: false,
    preparation: {},
    createdAt: kTestTime,
    updatedAt: kTestTime,
    ...overrides,
  };
}

export function testCollection(...challenges: Challenge[]): ChallengeCollection {
  return {
    schemaVersion: 1,
    challenges: Object.fromEntries(challenges.map((challenge) => [challenge.id, challenge])),
    challengeOrder: challenges.map((challenge) => challenge.id),
  };
}
