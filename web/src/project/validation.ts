// One way of holding a read record to its schema.
import type { z } from "zod";

/**
 * `value` as `schema` reads it (unknown keys dropped, defaults filled). Throws an
 * Error whose message is zod's own: the JSON list of the issues with their paths.
 */
export function validated<S extends z.ZodType>(schema: S, value: unknown): z.output<S> {
  const result = schema.safeParse(value);
  if (!result.success) throw new Error(result.error.message);
  return result.data;
}
