// Timestamps of project records: RFC 3339 in UTC with the "Z" suffix, read in any
// precision from minutes down, always written with milliseconds.
import { z } from "zod";

const kTimestampPattern = /^(\d{4})-(\d{2})-(\d{2})T(\d{2}):(\d{2})(?::(\d{2})(?:\.\d+)?)?Z$/;

function daysInMonth(year: number, month: number): number {
  if (month === 2) return (year % 4 === 0 && year % 100 !== 0) || year % 400 === 0 ? 29 : 28;
  return month === 4 || month === 6 || month === 9 || month === 11 ? 30 : 31;
}

function isDate(year: number, month: number, day: number, hours: number, minutes: number, seconds: number): boolean {
  return (
    month >= 1 && month <= 12 &&
    day >= 1 && day <= daysInMonth(year, month) &&
    hours <= 23 && minutes <= 59 && seconds <= 59
  );
}

/** The form records are written in: "0" stands for a digit, anything else for itself. */
const kWrittenForm = "0000-00-00T00:00:00.000Z";

/** The digits of `value` from `start` to `end` as a number; every one of them is a digit. */
function digitsAt(value: string, start: number, end: number): number {
  let number = 0;
  for (let at = start; at < end; at++) number = number * 10 + value.charCodeAt(at) - 48;
  return number;
}

/**
 * The written form, checked character by character without building anything: a
 * long manuscript holds two timestamps per record. Null when `value` is not in it.
 */
function writtenFormIsDate(value: string): boolean | null {
  if (value.length !== kWrittenForm.length) return null;
  for (let at = 0; at < kWrittenForm.length; at++) {
    const expected = kWrittenForm.charCodeAt(at);
    const code = value.charCodeAt(at);
    if (expected === 48 ? code < 48 || code > 57 : code !== expected) return null;
  }
  return isDate(
    digitsAt(value, 0, 4),
    digitsAt(value, 5, 7),
    digitsAt(value, 8, 10),
    digitsAt(value, 11, 13),
    digitsAt(value, 14, 16),
    digitsAt(value, 17, 19),
  );
}

/** Whether `value` is a UTC timestamp ending in "Z" on a date that exists. */
export function isIsoTimestamp(value: string): boolean {
  const written = writtenFormIsDate(value);
  if (written !== null) return written;
  const parts = kTimestampPattern.exec(value);
  if (parts === null) return false;
  const [year, month, day, hours, minutes, seconds] = parts.slice(1).map((part) => Number(part ?? "0")) as [
    number, number, number, number, number, number,
  ];
  return isDate(year, month, day, hours, minutes, seconds);
}

export const IsoTimestamp = z.string().refine(isIsoTimestamp, { message: "Invalid ISO datetime" });
export type IsoTimestamp = z.infer<typeof IsoTimestamp>;

// Every key typed stamps its scene, and `toISOString` took about 20 µs a call in the
// page: the hour's text is written by it once an hour, the rest from the clock.
const kHourMs = 3_600_000;
let stampedHour = { start: NaN, text: "" };

const digits = (value: number, width: number) => String(value).padStart(width, "0");

/** `new Date(ms).toISOString()`, for the milliseconds since the epoch that `Date.now()` gives. */
export function timestampAt(ms: number): IsoTimestamp {
  const start = Math.floor(ms / kHourMs) * kHourMs;
  if (start !== stampedHour.start) stampedHour = { start, text: new Date(start).toISOString().slice(0, 14) };
  const into = ms - start;
  return `${stampedHour.text}${digits(Math.floor(into / 60_000), 2)}:${digits(Math.floor(into / 1000) % 60, 2)}.${digits(into % 1000, 3)}Z`;
}

/** The current time as records store it, e.g. "2025-03-01T09:30:00.000Z". */
export function nowTimestamp(): IsoTimestamp {
  return timestampAt(Date.now());
}
