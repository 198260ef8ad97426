// Reading the challenge collection at opening: read, repair, validate. A missing file
// means no challenges; a file that is there but cannot be read or trusted is never
// taken for a missing one, so that no save can quietly replace it.
import { errorText } from "../app";
import { nativeProjectCommands, setAsideDamaged, type ProjectCommands } from "../records";
import { ChallengeCollection, kChallengeCollectionPath } from "./records";
import { repairChallengeData } from "./repair";

/** The system's own reason for a missing file, as every OS failure text ends. */
const kFileNotFoundReason = "(os error 2)";

/** Why the collection was skipped; carries the set-aside notice when a copy was kept. */
export class ChallengeLoadError extends Error {
  readonly setAsideNotice: string | undefined;
  constructor(reason: string, setAsideNotice?: string) {
    super(`Challenge data could not be read safely: ${reason}`);
    this.name = "ChallengeLoadError";
    this.setAsideNotice = setAsideNotice;
  }
}

function currentTimeZone(): string {
  return Intl.DateTimeFormat().resolvedOptions().timeZone;
}

function parseAndValidate(text: string, timeZone: string): ChallengeCollection {
  const repaired = repairChallengeData(JSON.parse(text) as unknown, timeZone);
  const result = ChallengeCollection.safeParse(repaired);
  if (!result.success) throw new Error(result.error.message);
  return result.data;
}

/**
 * The project's challenge collection, repaired and validated, or undefined when the
 * project has no challenge file (the read failed with the system's file-not-found
 * reason). Any other failure rejects with a ChallengeLoadError "Challenge data could
 * not be read safely: {}" holding the read failure, the JSON parser's message or
 * zod's issue list. A file that was read but is damaged is first copied aside; when
 * that copy cannot be written, rejects with the set-aside failure instead.
 */
export async function loadChallengeCollection(
  root: string,
  commands: ProjectCommands = nativeProjectCommands,
  timeZone: string = currentTimeZone(),
): Promise<ChallengeCollection | undefined> {
  let text: string;
  try {
    text = await commands.readProjectFile(root, kChallengeCollectionPath);
  } catch (cause) {
    const reason = errorText(cause);
    if (reason.endsWith(kFileNotFoundReason)) return undefined;
    throw new ChallengeLoadError(reason);
  }
  try {
    return parseAndValidate(text, timeZone);
  } catch (cause) {
    const notice = await setAsideDamaged(commands, root, kChallengeCollectionPath, text);
    throw new ChallengeLoadError(errorText(cause), notice);
  }
}
