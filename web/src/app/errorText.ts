// One rule for turning a failure into the text the user reads.

/**
 * The text of a failure: a string is taken as it is (commands reject with their
 * exact error text), an Error gives its message, anything else its JSON form.
 */
export function errorText(value: unknown): string {
  if (typeof value === "string") return value;
  if (value instanceof Error) return value.message;
  try {
    return JSON.stringify(value) ?? String(value);
  } catch {
    return String(value);
  }
}
