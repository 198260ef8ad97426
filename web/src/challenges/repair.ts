// Repairs made to a challenge file as read, before it is validated: older files used
// other words and lacked keys that every challenge now has.
type Raw = Record<string, unknown>;

function isObject(value: unknown): value is Raw {
  return typeof value === "object" && value !== null && !Array.isArray(value);
}

function defaultsFor(timeZone: string): Array<[string, () => unknown]> {
  return [
    ["presetId", () => "custom"],
    ["timeZone", () => timeZone],
    ["schedule", () => ({ eligibleWeekdays: [0, 1, 2, 3, 4, 5, 6], excludedDates: [], includedDates: [] })],
    ["revisions", () => []],
    ["ledger", () => []],
    ["approvedImports", () => []],
    ["sessions", () => []],
    ["milestones", () => ({})],
    ["highWaterMark", () => 0],
    ["wasBehindOriginalPath", () => false],
    ["preparation", () => ({})],
  ];
}

/** A completed November challenge of 50,000 verified words earned its certificate. */
function backfillCertificate(challenge: Raw): void {
  const verified = typeof challenge.verifiedCompletionWords === "number" ? challenge.verifiedCompletionWords : 0;
  const earned =
    challenge.glimmerfenCertificate === undefined &&
    challenge.status === "completed" &&
    challenge.presetId === "november-50k" &&
    typeof challenge.targetWords === "number" &&
    challenge.targetWords >= 50_000 &&
    verified >= 50_000 &&
    challenge.completedAt !== undefined;
  if (!earned) return;
  challenge.glimmerfenCertificate = {
    earnedAt: challenge.completedAt,
    completionWords: challenge.verifiedCompletionWords,
    year: Number(String(challenge.startsOn).slice(0, 4)),
    revealPending: false,
    certificateRecipientNameConfirmed: false,
  };
}

function repairChallenge(original: unknown, timeZone: string): unknown {
  if (!isObject(original)) return original;
  const challenge: Raw = { ...original };
  if (challenge.status === "planned") challenge.status = "draft";
  for (const [key, make] of defaultsFor(timeZone)) {
    if (challenge[key] === undefined || challenge[key] === null) challenge[key] = make();
  }
  backfillCertificate(challenge);
  const certificate = challenge.glimmerfenCertificate;
  if (isObject(certificate) && certificate.certificateRecipientNameConfirmed === undefined) {
    const name = certificate.certificateRecipientName;
    challenge.glimmerfenCertificate = {
      ...certificate,
      certificateRecipientNameConfirmed: typeof name === "string" && name.length > 0,
    };
  }
  // A session still running at opening was cut off when the program closed.
  if (typeof challenge.currentSessionId === "string" && Array.isArray(challenge.sessions)) {
    challenge.sessions = challenge.sessions.map((session: unknown) =>
      isObject(session) && session.id === challenge.currentSessionId && session.status === "running"
        ? { ...session, status: "interrupted" }
        : session,
    );
  }
  return challenge;
}

/**
 * The parsed file with every challenge repaired: "planned" becomes "draft", missing
 * or null keys get their defaults (`timeZone` the given zone), a certificate earned
 * before certificates were stored is backfilled, a certificate's confirmation flag is
 * filled, and a running current session becomes "interrupted". Anything that is not
 * an object is returned as it is, for the validation to refuse. Copies; never mutates.
 */
export function repairChallengeData(raw: unknown, timeZone: string): unknown {
  if (!isObject(raw) || !isObject(raw.challenges)) return raw;
  const entries = Object.entries(raw.challenges).map(([id, challenge]) => [id, repairChallenge(challenge, timeZone)]);
  return { ...raw, challenges: Object.fromEntries(entries) };
}
