// How the record editor shows and reads its entries: captions, the tag list, and the
// typed value of a custom field.
import type { CustomFieldType, WorldFieldValue } from "../../world";

/** A structured field key as a caption: "firstAppearance" gives "First Appearance". */
export function fieldCaption(key: string): string {
  return key
    .replace(/(\p{Lu})/gu, " $1")
    .split(" ")
    .filter((word) => word !== "")
    .map((word) => word.charAt(0).toLocaleUpperCase() + word.slice(1))
    .join(" ");
}

/**
 * The tags typed as comma-separated text: pieces trimmed, empty ones dropped, and
 * pieces equal apart from case merged into one, in the place of its first occurrence
 * with the spelling of its last ("a, B, b, , A" gives A, b).
 */
export function mergeTags(text: string): string[] {
  const places = new Map<string, number>();
  const tags: string[] = [];
  for (const piece of text.split(",")) {
    const tag = piece.trim();
    if (tag === "") continue;
    const key = tag.toLocaleLowerCase();
    const place = places.get(key);
    if (place === undefined) {
      places.set(key, tags.length);
      tags.push(tag);
    } else {
      tags[place] = tag;
    }
  }
  return tags;
}

/** A custom field's value as its entry shows it; a number that is none (null, NaN) shows empty. */
export function customFieldText(value: WorldFieldValue | undefined): string {
  if (value === undefined || value === null) return "";
  if (Array.isArray(value)) return value.join(", ");
  if (typeof value === "number" && Number.isNaN(value)) return "";
  return String(value);
}

/**
 * The typed text stored by the field's type: a number (empty text 0, other text that
 * is not a number NaN, which the file stores as null), true exactly for "true", a list
 * split at commas with pieces trimmed and empty ones dropped, else the text itself.
 */
export function customFieldValue(type: CustomFieldType, text: string): WorldFieldValue {
  switch (type) {
    case "number":
      return text === "" ? 0 : Number(text);
    case "boolean":
      return text === "true";
    case "list":
      return text
        .split(",")
        .map((piece) => piece.trim())
        .filter((piece) => piece !== "");
    default:
      return text;
  }
}
