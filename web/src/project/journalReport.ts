// What the journal replay at opening reports, and the notices the writer reads
// about the journals it could not replay.
import { z } from "zod";

const SetAsideJournal = z.object({ journal: z.string(), movedTo: z.string(), reason: z.string() });
const BlockedJournal = z.object({ journal: z.string(), files: z.array(z.string()), reason: z.string() });

/** The answer of `recover_project_transactions`. */
export const JournalReplayReport = z.object({
  replayed: z.number(),
  setAside: z.array(SetAsideJournal),
  blocked: z.array(BlockedJournal),
});
export type JournalReplayReport = z.infer<typeof JournalReplayReport>;

/**
 * One notice per journal that was not replayed: each damaged one moved aside, then
 * each one kept because it could not be applied, with the files it holds back. A
 * reply of another shape (a bare count from a native side without the report)
 * gives none.
 */
export function journalNotices(reply: unknown): string[] {
  const report = JournalReplayReport.safeParse(reply);
  if (!report.success) return [];
  const { setAside, blocked } = report.data;
  return [
    ...setAside.map(
      ({ journal, movedTo, reason }) =>
        `Transaction journal '${journal}' was damaged and has been set aside as '${movedTo}'; it was not replayed: ${reason}`,
    ),
    ...blocked.map(
      ({ journal, files, reason }) =>
        `Transaction journal '${journal}' could not be replayed and is kept as it is; until it is replayed, these files cannot be saved: ${files.map((file) => `'${file}'`).join(", ")}. Reason: ${reason}`,
    ),
  ];
}
