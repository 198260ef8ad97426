// Typed wrappers of the native snapshot commands. A snapshot is a whole copy of the
// project under `snapshots/`, named by its label and the second it was taken; every
// failure rejects with the command's text unchanged, for the caller to show.
import { invoke } from "../app";

/** Which moment of a challenge a snapshot records: it begins its label. */
export const SnapshotMoment = { activation: "challenge-activation", completion: "challenge-completion" } as const;
export type SnapshotMoment = keyof typeof SnapshotMoment;

/**
 * Snapshots the project at `root` under the label "challenge-activation-{id}" or
 * "challenge-completion-{id}". Resolves with the snapshot's project-relative path
 * ("snapshots/{label}-{stamp}"); rejects with "Invalid snapshot label" when the id holds
 * anything but ASCII letters, digits, "-" and "_", and with "A snapshot with this label
 * already exists" when one was taken in the same second.
 */
export function snapshotForChallenge(root: string, moment: SnapshotMoment, challengeId: string): Promise<string> {
  return invoke<string>("create_project_snapshot", { root, label: `${SnapshotMoment[moment]}-${challengeId}` });
}

/** Whether the snapshot at `snapshotPath` is whole (its marker of version 1); rejects with the failed check's text. */
export function verifyProjectSnapshot(root: string, snapshotPath: string): Promise<boolean> {
  return invoke<boolean>("verify_project_snapshot", { root, snapshotPath });
}

/**
 * Copies the snapshot back over the project, after a safety snapshot of the project as
 * it is; files the snapshot lacks stay. Rejects with "Snapshot verification failed" for
 * a snapshot that does not verify, or with the failed step's text.
 */
export async function restoreProjectSnapshot(root: string, snapshotPath: string): Promise<void> {
  await invoke<null>("restore_project_snapshot", { root, snapshotPath });
}
