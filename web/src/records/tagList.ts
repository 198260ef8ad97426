// A record's tags as a one-line field shows and reads them (a scene's in the folio, an image's in its metadata form).

/** The tags as shown: joined by ", ". */
export function joinTags(tags: readonly string[]): string {
  return tags.join(", ");
}

/** The field's text split at every comma, each piece trimmed, empty pieces dropped. */
export function parseTags(text: string): string[] {
  return text
    .split(",")
    .map((piece) => piece.trim())
    .filter((piece) => piece !== "");
}
