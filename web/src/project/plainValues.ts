// One-pass checks of plain JSON values, for reading a record that is already in its
// schema's form without building a copy of it. Each says yes only where the schema's
// own rule would pass the value through unchanged.
import { isIsoTimestamp } from "../records";

export const isStringList = (value: unknown): value is string[] => {
  if (!Array.isArray(value)) return false;
  for (let index = 0; index < value.length; index++) if (typeof value[index] !== "string") return false;
  return true;
};
export const isOptionalString = (value: unknown) => value === undefined || typeof value === "string";
export const isNonEmptyString = (value: unknown) => typeof value === "string" && value.length > 0;
export const isCount = (value: unknown) => Number.isSafeInteger(value) && (value as number) >= 0;
export const isTimestamp = (value: unknown) => typeof value === "string" && isIsoTimestamp(value);
