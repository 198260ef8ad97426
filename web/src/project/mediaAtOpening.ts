// The media index at opening. A damaged index is set aside before the empty one takes
// its place, since the next save writes the index held in memory over the file, and
// with it every title, caption and tag the writer gave the images.
import { emptyMediaIndex, kMediaIndexPath, mediaIndexSchema, type MediaIndex } from "../media";
import { readRecordFile, setAsideDamaged, tryParseJson, type ProjectCommands } from "../records";

/**
 * The index read and checked with `mediaIndexSchema`; the empty index when the file is
 * absent or unreadable. A file that is not JSON or fails a rule is copied aside first
 * and its notice added to `notices`; rejects when that copy cannot be written.
 */
export async function readMediaIndex(commands: ProjectCommands, root: string, notices: string[]): Promise<MediaIndex> {
  const text = await readRecordFile(commands, root, kMediaIndexPath);
  if (text === null) return emptyMediaIndex();
  const parsed = tryParseJson(text);
  const checked = parsed === undefined ? undefined : mediaIndexSchema.safeParse(parsed.value);
  if (checked?.success) return checked.data;
  notices.push(await setAsideDamaged(commands, root, kMediaIndexPath, text));
  return emptyMediaIndex();
}
