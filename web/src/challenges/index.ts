// The challenges folder's public door: the collection's records, its loading and
// reconciliation, the ledger, and the hooks the project store calls.
export {
  ApprovedImport,
  Challenge,
  ChallengeCollection,
  ChallengeLedgerEntry,
  ChallengeLedgerType,
  ChallengeLineageEntry,
  ChallengeMilestone,
  ChallengeRevision,
  ChallengeSchedule,
  ChallengeSession,
  ChallengeStatus,
  ChallengeUnit,
  GlimmerfenCertificate,
  PreparationStep,
  emptyChallengeCollection,
  kChallengeCollectionPath,
  kLedgerCap,
} from "./records";
export { ChallengeLoadError, loadChallengeCollection } from "./loadChallengeCollection";
export { repairChallengeData } from "./repair";
export { reconcileChallenge, reconcileChallenges } from "./reconcile";
export type { ScenesToReconcile } from "./reconcile";
export { appendLedgerEntry, recordUnitRecounts } from "./ledger";
export { recountSceneUnits, registerNewSceneUnit } from "./units";
export { SnapshotMoment, restoreProjectSnapshot, snapshotForChallenge, verifyProjectSnapshot } from "./snapshots";
