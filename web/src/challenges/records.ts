// The challenge collection (`challenges/challenge-collection.json`): every writing
// challenge of a project with its units, ledger, sessions and milestones. Readers keep
// only the keys listed here, except lineage entries, which keep every key they carry.
import { z } from "zod";

/** The collection's file in the project. */
export const kChallengeCollectionPath = "challenges/challenge-collection.json";

/** The most ledger entries one challenge keeps; older ones go first. */
export const kLedgerCap = 2000;

const Text = z.string();
const Count = z.number().int().min(0);
/** A plain calendar date, "2025-11-01". */
const CalendarDate = z.string().regex(/^\d{4}-\d{2}-\d{2}$/);
const JsonMap = z.record(z.string(), z.unknown());

export const ChallengeStatus = z.enum(["draft", "scheduled", "active", "paused", "completed", "abandoned", "archived"]);
export type ChallengeStatus = z.infer<typeof ChallengeStatus>;

export const ChallengeSchedule = z.object({
  eligibleWeekdays: z.array(z.number().int().min(0).max(6)),
  excludedDates: z.array(CalendarDate),
  includedDates: z.array(CalendarDate),
  dailyAvailabilityMinutes: z.number().int().positive().optional(),
});
export type ChallengeSchedule = z.infer<typeof ChallengeSchedule>;

export const ChallengeUnit = z.object({
  unitId: Text,
  baselineWords: Count,
  currentWords: Count,
  deleted: z.boolean().optional(),
  baselineSource: z.enum(["activation", "created-during-challenge", "discovered-existing", "imported-baseline"]).optional(),
  registeredAt: Text.optional(),
  registrationId: Text.optional(),
});
export type ChallengeUnit = z.infer<typeof ChallengeUnit>;

export const ApprovedImport = z.object({
  id: Text,
  sourceUnitIds: z.array(Text),
  words: Count,
  acknowledgedAt: Text,
  revokedAt: Text.optional(),
});
export type ApprovedImport = z.infer<typeof ApprovedImport>;

/** Kept whole: keys this build does not know survive a save. */
export const ChallengeLineageEntry = z.looseObject({
  type: z.enum(["split", "merge", "delete", "restore", "import"]),
  at: Text,
});
export type ChallengeLineageEntry = z.infer<typeof ChallengeLineageEntry>;

export const ChallengeRevision = z.object({
  timestamp: Text,
  reason: Text,
  before: JsonMap,
  after: JsonMap,
});
export type ChallengeRevision = z.infer<typeof ChallengeRevision>;

export const ChallengeSession = z.object({
  id: Text,
  mode: z.enum(["timed", "word-target", "end-time", "open"]),
  target: z.union([z.number(), Text]).optional(),
  status: z.enum(["running", "paused", "interrupted", "completed"]),
  startedAt: Text,
  endedAt: Text.optional(),
  activeSeconds: z.number().min(0),
  startProgress: Count,
  endProgress: Count.optional(),
  lastHeartbeatAt: Text,
  nextSessionNote: Text.optional(),
});
export type ChallengeSession = z.infer<typeof ChallengeSession>;

export const ChallengeMilestone = z.object({
  milestoneId: Text,
  unlockedAt: Text,
  progressAtUnlock: Count,
  presentedAt: Text.optional(),
});
export type ChallengeMilestone = z.infer<typeof ChallengeMilestone>;

export const PreparationStep = z.object({
  stepId: Text,
  status: z.enum(["not-started", "in-progress", "sufficient", "completed", "skipped"]),
  linkedRecordIds: z.array(Text),
  notes: Text.optional(),
  updatedAt: Text,
});
export type PreparationStep = z.infer<typeof PreparationStep>;

export const GlimmerfenCertificate = z.object({
  earnedAt: Text,
  completionWords: z.number().int().min(50_000),
  year: z.number().int(),
  revealPending: z.boolean().optional(),
  certificateRecipientName: Text.max(80).optional(),
  certificateRecipientNameConfirmed: z.boolean().optional(),
});
export type GlimmerfenCertificate = z.infer<typeof GlimmerfenCertificate>;

export const ChallengeLedgerType = z.enum([
  "BASELINE_CAPTURED",
  "UNIT_RECOUNTED",
  "UNIT_CREATED",
  "UNIT_SPLIT",
  "UNITS_MERGED",
  "UNIT_ELIGIBILITY_CHANGED",
  "IMPORT_APPROVED",
  "IMPORT_REVOKED",
  "RECONCILIATION_CORRECTION",
  "CHALLENGE_REVISED",
  "CHALLENGE_COMPLETED",
]);
export type ChallengeLedgerType = z.infer<typeof ChallengeLedgerType>;

export const ChallengeLedgerEntry = z.object({
  id: Text,
  key: Text,
  type: ChallengeLedgerType,
  timestamp: Text,
  transactionId: Text.optional(),
  unitId: Text.optional(),
  previousWords: Count.optional(),
  currentWords: Count.optional(),
  delta: z.number().int().optional(),
  reason: Text.optional(),
});
export type ChallengeLedgerEntry = z.infer<typeof ChallengeLedgerEntry>;

function keysAreUnique(ledger: readonly ChallengeLedgerEntry[]): boolean {
  return new Set(ledger.map((entry) => entry.key)).size === ledger.length;
}

function unitsUnderOwnIds(units: Record<string, ChallengeUnit>): boolean {
  return Object.entries(units).every(([key, unit]) => unit.unitId === key);
}

export const Challenge = z.object({
  id: Text,
  name: Text,
  status: ChallengeStatus,
  startsOn: CalendarDate,
  endsOn: CalendarDate,
  targetWords: z.number().int().min(1).max(2_000_000),
  presetId: z.enum(["november-50k", "custom"]),
  timeZone: Text.min(1),
  schedule: ChallengeSchedule,
  tokenizerVersion: z.number().int().positive(),
  tokenizerStatus: z.enum(["verified", "migration-required"]).optional(),
  units: z.record(z.string(), ChallengeUnit).refine(unitsUnderOwnIds, { message: "Unit id must equal its key" }),
  approvedImportWords: Count,
  approvedImports: z.array(ApprovedImport),
  lineage: z.array(ChallengeLineageEntry),
  revisions: z.array(ChallengeRevision),
  ledger: z.array(ChallengeLedgerEntry).refine(keysAreUnique, { message: "Duplicate ledger keys" }),
  sessions: z.array(ChallengeSession),
  currentSessionId: Text.optional(),
  milestones: z.record(z.string(), ChallengeMilestone),
  highWaterMark: Count,
  wasBehindOriginalPath: z.boolean(),
  preparation: z.record(z.string(), PreparationStep),
  createdAt: Text,
  updatedAt: Text,
  lastCommittedTransactionId: Text.optional(),
  reconciliationPending: z.boolean().optional(),
  activatedAt: Text.optional(),
  completedAt: Text.optional(),
  verifiedCompletionWords: Count.optional(),
  completionSnapshotPath: Text.optional(),
  glimmerfenCertificate: GlimmerfenCertificate.optional(),
});
export type Challenge = z.infer<typeof Challenge>;

export const ChallengeCollection = z.object({
  schemaVersion: z.literal(1),
  challenges: z.record(z.string(), Challenge),
  challengeOrder: z.array(Text),
  activeChallengeId: Text.optional(),
});
export type ChallengeCollection = z.infer<typeof ChallengeCollection>;

/** The collection of a project that has none yet. */
export function emptyChallengeCollection(): ChallengeCollection {
  return { schemaVersion: 1, challenges: {}, challengeOrder: [] };
}
