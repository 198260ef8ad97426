// Timestamps of project records: RFC 3339 in UTC with the "Z" suffix, read in any
// precision from minutes down, always written with milliseconds.
import { z } from "zod";

const kTimestampPattern = /^(\d{4})-(\d{2})-(\d{2})T(\d{2}):(\d{2})(?::(\d{2})(?:\.\d+)?)?Z$/;

function daysInMonth(year: number, month: number): number {
  if (month === 2) return (year % 4 === 0 && year % 100 !== 0) || year % 400 === 0 ? 29 : 28;
  return [4, 6, 9, 11].includes(month) ? 30 : 31;
}

/** Whether `value` is a UTC timestamp ending in "Z" on a date that exists. */
export function isIsoTimestamp(value: string): boolean {
  const parts = kTimestampPattern.exec(value);
  if (parts === null) return false;
  const [year, month, day, hours, minutes, seconds] = parts.slice(1).map((part) => Number(part ?? "0")) as [
    number, number, number, number, number, number,
  ];
  return (
    month >= 1 && month <= 12 &&
    day >= 1 && day <= daysInMonth(year, month) &&
    hours <= 23 && minutes <= 59 && seconds <= 59
  );
}

export const IsoTimestamp = z.string().refine(isIsoTimestamp, { message: "Invalid ISO datetime" });
export type IsoTimestamp = z.infer<typeof IsoTimestamp>;

/** The current time as records store it, e.g. "2025-03-01T09:30:00.000Z". */
export function nowTimestamp(): IsoTimestamp {
  return new Date().toISOString();
}
